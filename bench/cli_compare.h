#pragma once
#include "ArchiveGenerator.h"

#include <functional>
#include <vector>

// vellora-cli against the plain tools on the same archive, each a separate
// process whose standard output goes to a pipe drained by the benchmark:
//   vellora-cli list ARCHIVE                                against cat ARCHIVE
//   vellora-cli search ARCHIVE --Citta=Milano --Titolo=propriet
//                                                           against grep -a -c -i milano ARCHIVE
// and the tool's bare start-up (vellora-cli --help).
namespace CliCompare {

// The benchmark's archive of the given number of records, written on first use.
using ArchiveOf = std::function<const GeneratedArchive &(int records)>;

// Registers cli_list/N and cli_search/N for every size, cli_memory/N for the
// largest and cli_help.
void Register(const std::vector<int> &sizes, ArchiveOf archive);

// Prints the peak resident memory of vellora-cli export (both formats) and
// add over the largest archive, when measured.
void PrintPeakMemory();

// Prints the medians, the ratios to cat and grep, the targets on 10,000
// records and the growth; false when a target measured is missed.
bool PrintSummary(const std::vector<int> &sizes);

} // namespace CliCompare
