#include "cli_compare.h"

#include "storage/TScheda.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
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
};

// Starts argv[0] (looked up in PATH when it has no "/"), its standard output
// a pipe read here to its end, and waits for it. Timed from before the spawn
// to the end of the wait. False (error set) when it cannot be started.
bool Run(const std::vector<std::string> &args, Launch &out, std::string *error)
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
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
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
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    benchmark::RegisterBenchmark("cli_help", Help)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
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
