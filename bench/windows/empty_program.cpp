// A Windows program that does nothing: under Wine, its run time is what Wine itself costs, which
// scripts/bench sets beside the companion's.
int main() { return 0; }
