// The installer catches no exception: a failed allocation or a container's
// length error ends the process whichever way it is raised. These
// definitions take the place of the standard library's throwing helpers and
// of its verbose terminate handler, which print nothing a GUI program could
// show. The library's own versions would bring in its exception classes with
// their reference-counted strings, the symbol demangler and a printf, about
// 160 KB of the executable. Each ends the process as an uncaught exception
// does, through abort.
//
// Every helper of the library's object that holds them is defined here: with
// one missing, the linker would take that object too and report the others
// as defined twice.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_exception() {
  abort();
}
void __throw_bad_alloc() {
  abort();
}
void __throw_bad_array_new_length() {
  abort();
}
void __throw_bad_cast() {
  abort();
}
void __throw_bad_typeid() {
  abort();
}
void __throw_logic_error(const char*) {
  abort();
}
void __throw_domain_error(const char*) {
  abort();
}
void __throw_invalid_argument(const char*) {
  abort();
}
void __throw_length_error(const char*) {
  abort();
}
void __throw_out_of_range(const char*) {
  abort();
}
void __throw_out_of_range_fmt(const char*, ...) {
  abort();
}
void __throw_runtime_error(const char*) {
  abort();
}
void __throw_range_error(const char*) {
  abort();
}
// An empty std::function called (win/TreeRemoval.h takes one).
void __throw_bad_function_call() {
  abort();
}
void __throw_overflow_error(const char*) {
  abort();
}
void __throw_underflow_error(const char*) {
  abort();
}
}  // namespace std
