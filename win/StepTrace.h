#pragma once
// A trace of where a process's time goes, for the benchmarks
// (tools/bench/TraceMain.cpp prints it): when the environment variable
// NORVANE_STEP_TRACE names a file at the process's start, each step marked
// keeps its name and the time it ended (QueryPerformanceCounter, whose
// counter every process of the machine shares, under Wine too), and
// WriteStepTrace writes them there. Without the variable a mark does
// nothing. The marks are kept in a fixed array (the later ones of a run
// with more are dropped) and need neither the C runtime nor the heap: the
// program's entry marks its first one before the C runtime starts.
//
// The file, ASCII, CR LF lines:
//   frequency <counts per second>
//   <count> <step name>
//   ...
// in the order marked.

// Reads NORVANE_STEP_TRACE; called once, first thing at the program's entry.
void StartStepTrace();

// Marks the end of the step `name`: a string that lives as long as the
// process (a literal), kept by its address. Any thread may mark; the marks
// must be over (their threads joined) before WriteStepTrace.
void MarkStep(const char* name);

// Writes the marks to the trace file, replacing what it held; nothing
// without the variable. A write that fails is left at that: the trace is
// only figures.
void WriteStepTrace();
