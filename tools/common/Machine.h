#pragma once

#include <string>

// The processor's model and this machine's number of cores, as the benchmark tables and the
// frame study name the machine they measured on: "AMD EPYC, 15 cores" ("?" for a model that
// /proc/cpuinfo does not give).
std::string MachineDescription();
