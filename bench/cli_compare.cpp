#include "cli_compare.h"

#include "storage/TScheda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace CliCompare {

namespace {

constexpr int kRuns = 7; // launches per figure; the summary takes the median

ArchiveOf g_archive;

// Seconds of every launch, by command and archive size (0 for cli_help).
std::map<std::string, std::map<int, std::vector<double>>> g_samples;

// The reader's buffer, allocated and touched once: the reading side should
// cost the same for every program and as little as possible.
std::vector<char> &ReadBuffer()
{
    static std::vector<char> buffer(std::size_t(1) << 20, '\0');
    return buffer;
}

struct Launch {
    double seconds = 0;
    long long bytes = 0; // bytes the program wrote to its standard output
    long long lines = 0; // "\n" among them
    std::string head;    // the first bytes, for a count printed by grep -c
    int exitCode = -1;   // -1 for a program that did not end normally
    long peakKb = 0;     // the process's peak resident memory, as the system counted it
};

// Starts argv[0] (looked up in PATH when it has no "/"), its standard output
// a pipe read here to its end (or the file given, created or emptied), and
// waits for it. Timed from before the spawn to the end of the wait. False
// (error set) when it cannot be started.
bool Run(const std::vector<std::string> &args, Launch &out, std::string *error, const std::string &outputFile = {})
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    std::vector<char> &buffer = ReadBuffer();
    out = Launch();

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        *error = "cannot start " + args[0];
        return false;
    }
    ssize_t n;
    while ((n = read(fds[0], buffer.data(), buffer.size())) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (out.head.size() < 32)
            out.head.append(buffer.data(), std::min<std::size_t>(std::size_t(n), 32 - out.head.size()));
        out.bytes += n;
        out.lines += std::count(buffer.data(), buffer.data() + n, '\n');
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.peakKb = usage.ru_maxrss; // kilobytes on Linux; kept across the exec of vellora-cli-output
    return true;
}

std::string CliPath() { return VELLORA_CLI_PATH; }

// One launch of the program and the check of what it printed; false (error
// set) on a wrong result.
using Check = bool (*)(const Launch &, const GeneratedArchive &, std::string *);

bool LaunchChecked(const std::vector<std::string> &args, Check check, const GeneratedArchive &a, Launch &l,
                   std::string *error)
{
    if (!Run(args, l, error))
        return false;
    if (l.exitCode != 0) {
        *error = args[0] + " " + args[1] + " ended with status " + std::to_string(l.exitCode);
        return false;
    }
    return check(l, a, error);
}

bool CatCheck(const Launch &l, const GeneratedArchive &a, std::string *error)
{
    if (l.bytes == (long long)a.records * TScheda::Size)
        return true;
    *error = "cat printed " + std::to_string(l.bytes) + " bytes, not the archive";
    return false;
}

bool ListCheck(const Launch &l, const GeneratedArchive &a, std::string *error)
{
    if (l.lines == a.visible)
        return true;
    *error = "vellora-cli list printed " + std::to_string(l.lines) + " lines for " + std::to_string(a.visible) +
             " visible records";
    return false;
}

bool GrepCheck(const Launch &l, const GeneratedArchive &, std::string *error)
{
    if (l.lines == 1 && std::atoll(l.head.c_str()) > 0)
        return true;
    *error = "grep -c printed no count of matching lines";
    return false;
}

bool SearchCheck(const Launch &l, const GeneratedArchive &a, std::string *error)
{
    if (l.lines == a.searchMatches)
        return true;
    *error = "vellora-cli search printed " + std::to_string(l.lines) + " lines for " +
             std::to_string(a.searchMatches) + " results";
    return false;
}

// The reference and the tool launched in turn, kRuns times after one launch
// of each that warms the caches; the iteration time is the tool's.
void Pair(benchmark::State &state, int records, const char *refKey, std::vector<std::string> refArgs, Check refCheck,
          const char *cliKey, std::vector<std::string> cliArgs, Check cliCheck)
{
    const GeneratedArchive &a = g_archive(records);
    const std::string path = a.path.toStdString();
    refArgs.push_back(path);
    cliArgs.insert(cliArgs.begin() + 2, path);
    std::string error;
    Launch ref, cli;
    if (!LaunchChecked(refArgs, refCheck, a, ref, &error) || !LaunchChecked(cliArgs, cliCheck, a, cli, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!LaunchChecked(refArgs, refCheck, a, ref, &error) || !LaunchChecked(cliArgs, cliCheck, a, cli, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(cli.seconds);
        g_samples[refKey][records].push_back(ref.seconds);
        g_samples[cliKey][records].push_back(cli.seconds);
    }
}

void ListVsCat(benchmark::State &state, int records)
{
    Pair(state, records, "cat", {"cat"}, CatCheck, "list", {CliPath(), "list"}, ListCheck);
}

void SearchVsGrep(benchmark::State &state, int records)
{
    Pair(state, records, "grep", {"grep", "-a", "-c", "-i", "milano"}, GrepCheck, "search",
         {CliPath(), "search", "--Citta=" + ArchiveGenerator::SearchTown.toStdString(),
          "--Titolo=" + ArchiveGenerator::SearchTitle.toStdString()},
         SearchCheck);
}

// The tool's start-up and end with nothing to do but its help text.
void Help(benchmark::State &state)
{
    std::string error;
    Launch l;
    const std::vector<std::string> args = {CliPath(), "--help"};
    if (!Run(args, l, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!Run(args, l, &error) || l.exitCode != 0 || l.lines < 10) {
            state.SkipWithError(error.empty() ? "vellora-cli --help printed no help" : error.c_str());
            break;
        }
        state.SetIterationTime(l.seconds);
        g_samples["help"][0].push_back(l.seconds);
    }
}

// Peak resident memory of the tool's heavier commands over one archive, as
// seen from outside (the child's ru_maxrss from wait4), in kilobytes by
// command. No target: a figure to compare from one round to the next.
struct PeakMemory {
    int records = 0;
    double archiveMB = 0, inputMB = 0;
    std::vector<std::pair<std::string, long>> kb; // label, peak
};
PeakMemory g_memory;

void Memory(benchmark::State &state, int records)
{
    const GeneratedArchive &a = g_archive(records);
    const QString dir = QFileInfo(a.path).absolutePath() + QLatin1Char('/');
    const std::string archive = a.path.toStdString();
    const std::string json = (dir + QStringLiteral("schede.json")).toStdString();
    const std::string added = (dir + QStringLiteral("Aggiunte.vlr")).toStdString();
    std::string error;
    Launch l;
    // The records to add: the whole archive as dump prints it, which add reads back.
    if (!Run({CliPath(), "dump", archive}, l, &error, json) || l.exitCode != 0) {
        state.SkipWithError(error.empty() ? "vellora-cli dump failed" : error.c_str());
        return;
    }
    struct Command {
        std::string label;
        std::vector<std::string> args;
        std::string output; // the file it must leave, not empty
    };
    const std::string xls = (dir + QStringLiteral("Registro.xls")).toStdString();
    const std::string xlsx = (dir + QStringLiteral("Registro.xlsx")).toStdString();
    const std::vector<Command> commands = {
        {"export registro (.xls)", {CliPath(), "export", "registro", archive, xls}, xls},
        {"export registro --xlsx", {CliPath(), "export", "registro", archive, xlsx, "--xlsx"}, xlsx},
        {"add (the whole archive as JSON)", {CliPath(), "add", added, json}, added},
    };
    for (auto _ : state) {
        g_memory = PeakMemory();
        g_memory.records = records;
        g_memory.archiveMB = QFileInfo(a.path).size() / 1e6;
        g_memory.inputMB = QFileInfo(QString::fromStdString(json)).size() / 1e6;
        for (const Command &c : commands) {
            QFile::remove(QString::fromStdString(c.output));
            if (!Run(c.args, l, &error) || l.exitCode != 0 || QFileInfo(QString::fromStdString(c.output)).size() <= 0) {
                error = error.empty() ? "vellora-cli " + c.label + " failed" : error;
                break;
            }
            if (c.args[1] == "add" && l.lines != a.records) {
                error = "vellora-cli add printed " + std::to_string(l.lines) + " numbers for " +
                        std::to_string(a.records) + " records";
                break;
            }
            g_memory.kb.emplace_back(c.label, l.peakKb);
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    for (const std::string &f : {xls, xlsx, added, json})
        QFile::remove(QString::fromStdString(f));
}

double Median(int size, const std::string &key)
{
    auto it = g_samples.find(key);
    if (it == g_samples.end() || !it->second.count(size) || it->second.at(size).empty())
        return -1;
    std::vector<double> v = it->second.at(size);
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
    const char *key;
    const char *label;
    const char *ref; // the key of the reference it is compared with; nullptr for a reference
    const char *refName;
    double target;   // times the reference on 10,000 records
};

const Row kRows[] = {
    {"cat", "cat ARCHIVE", nullptr, nullptr, 0},
    {"list", "vellora-cli list", "cat", "cat", 3.0},
    {"grep", "grep -a -c -i milano ARCHIVE", nullptr, nullptr, 0},
    {"search", "vellora-cli search, Citta + Titolo", "grep", "grep", 1.5},
};

} // namespace

void Register(const std::vector<int> &sizes, ArchiveOf archive)
{
    g_archive = std::move(archive);
    for (int n : sizes) {
        const std::string suffix = "/" + std::to_string(n);
        using Fn = void (*)(benchmark::State &, int);
        const std::pair<const char *, Fn> benchmarks[] = {{"cli_list", ListVsCat}, {"cli_search", SearchVsGrep}};
        for (const auto &[name, fn] : benchmarks)
            benchmark::RegisterBenchmark((name + suffix).c_str(), fn, n)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(kRuns);
    }
    if (!sizes.empty())
        benchmark::RegisterBenchmark(("cli_memory/" + std::to_string(sizes.back())).c_str(), Memory, sizes.back())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::RegisterBenchmark("cli_help", Help)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
}

void PrintPeakMemory()
{
    if (g_memory.kb.empty())
        return;
    std::printf("\nPeak resident memory of vellora-cli, %d records (archive %.0f MB, JSON %.0f MB), whole process, "
                "seen from outside (no target):\n",
                g_memory.records, g_memory.archiveMB, g_memory.inputMB);
    for (const auto &[label, kb] : g_memory.kb)
        std::printf("  %-40s %7.1f MB\n", label.c_str(), kb / 1024.0);
}

bool PrintSummary(const std::vector<int> &sizes)
{
    bool any = false;
    for (const Row &r : kRows)
        for (int n : sizes)
            any = any || Median(n, r.key) > 0;
    const double help = Median(0, "help");
    if (!any && help < 0)
        return true;

    bool allMet = true;
    std::printf("\nvellora-cli against cat and grep (median of %d launches each, output to a pipe; ratio = time / "
                "reference of the same size):\n",
                kRuns);
    std::printf("  %-38s", "records");
    for (int n : sizes)
        std::printf(" | %9d %7s", n, "");
    std::printf("\n");
    for (const Row &r : kRows) {
        std::printf("  %-38s", r.label);
        for (int n : sizes) {
            const double t = Median(n, r.key);
            const double b = r.ref ? Median(n, r.ref) : t;
            if (t < 0 || b <= 0)
                std::printf(" | %9s %7s", "-", "");
            else
                std::printf(" | %7.2fms %6.2fx", t * 1e3, t / b);
        }
        std::printf("\n");
    }
    if (help > 0)
        std::printf("  %-38s   %7.2fms (start-up and end alone)\n", "vellora-cli --help", help * 1e3);

    std::printf("\n  Targets on 10,000 records:\n");
    for (const Row &r : kRows) {
        if (!r.ref)
            continue;
        const double t = Median(10000, r.key), b = Median(10000, r.ref);
        if (t < 0 || b <= 0) {
            std::printf("    %-38s not measured\n", r.label);
            continue;
        }
        const bool met = t / b <= r.target;
        allMet = allMet && met;
        std::printf("    %-38s %6.2fx %-4s (target <= %.1fx)  %s\n", r.label, t / b, r.refName, r.target,
                    met ? "met" : "MISSED");
    }

    // As for the operations above: k in time ~ records^k over each step,
    // about linear when k <= 1.15. The tool's fixed start-up flattens the
    // small step, the reference's as much.
    std::printf("\n  Growth with the archive (k: time ~ records^k over each step; about linear means k <= 1.15):\n");
    if (sizes.size() < 2) {
        std::printf("    (needs two sizes)\n");
        return allMet;
    }
    for (const Row &r : kRows) {
        bool measured = false, linear = true;
        std::string cells;
        for (std::size_t i = 1; i < sizes.size(); ++i) {
            const double tl = Median(sizes[i - 1], r.key), th = Median(sizes[i], r.key);
            char cell[64];
            if (tl <= 0 || th <= 0) {
                std::snprintf(cell, sizeof cell, " | %6d -> %-7d %8s", sizes[i - 1], sizes[i], "-");
            } else {
                const double k = std::log(th / tl) / std::log(double(sizes[i]) / sizes[i - 1]);
                std::snprintf(cell, sizeof cell, " | %6d -> %-7d k=%5.2f", sizes[i - 1], sizes[i], k);
                measured = true;
                linear = linear && k <= 1.15;
            }
            cells += cell;
        }
        if (!measured)
            continue;
        // Only the tool is judged; the references' growth is there to compare.
        const char *verdict = !r.ref ? "" : linear ? "at most linear" : "FASTER THAN LINEAR";
        if (r.ref)
            allMet = allMet && linear;
        std::printf("    %-38s%s  %s\n", r.label, cells.c_str(), verdict);
    }
    return allMet;
}

} // namespace CliCompare
