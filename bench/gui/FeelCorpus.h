// The files the window is measured on, made in a folder of their own: small CR LF texts of 1 to
// 8 KiB for the conversion runs, and the file list benchmarks' tree of 100,000 tiny ones for
// reading.
#pragma once

#include <string>

namespace kalvora::bench {

// count files of 1-8 KiB of CR LF lines in folders of 1,000, each name unique across the folders
// (so a run can put all targets into one folder).
void MakeRunCorpus(const std::string& root, int count);

}  // namespace kalvora::bench
