// bench-empty: a Windows program that exits at once with 0. The benchmark
// script times it the way it times unpack.exe and the peer's unzip.exe, to
// take the cost of starting a process under Wine off both.
int main() {
  return 0;
}
