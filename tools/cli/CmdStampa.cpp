// stampa: run by vellora-cli-output (see OutputCommands.h).
#include "OutputCommands.h"

namespace {
const bool registered = Cli::Register(Cli::StampaCommand(Cli::HandOver));
}
