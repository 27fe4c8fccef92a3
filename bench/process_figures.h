#pragma once
// What the benchmarks read of their own process: CPU time, memory and the
// percentiles of a run of frame times.
#include <string>
#include <vector>

// CPU time of the whole process (every thread, the rasteriser's too), in seconds.
double cpuSeconds();
// A field of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 when it cannot be read.
double statusMB(const char* field);
// Runs this program again with the arguments (argv[0] first) and gathers what it
// prints; false when it could not start or did not exit with 0. A world measured
// in a fresh program inherits no other world's memory or its layout.
bool runSelf(const std::vector<std::string>& arguments, std::string& output);
// The value below which the share p (0 to 1) of the values lies, by rank.
double percentile(std::vector<double> values, double p);
