// Start-up of the real player beside the bare program, in one run: the time from fork and exec
// to the log line of the first drawn frame, "[QXPScreenUi] loading screen: first draw" from
// `qxplayer` started in the demo folder and "[bare] first frame" from `bare_quads`. The two are
// started in turn, `runs` times each, and killed once the line is read; the figures are medians.
// Needs a display; the runner sets XDG_DATA_HOME and SDL_AUDIODRIVER.
//
//   bench_window_startup QXPLAYER DEMO_DIR BARE_QUADS QUADS [RUNS]
// The bare program draws QUADS generated quads (no file to read first).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kOursLine[] = "[QXPScreenUi] loading screen: first draw";
const char kBareLine[] = "[bare] first frame";

double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds from the fork to the line on the child's standard error, or -1 when the child
// ends or 20 s pass without it.
double timeToLine(const char* cwd, const std::vector<std::string>& command, const char* line)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) {
            (void)null;
        }
        if (cwd && chdir(cwd) != 0) {
            _exit(127);
        }
        std::vector<char*> argv;
        for (const std::string& arg : command) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    double ms = -1;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        if (text.find(line) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            break;
        }
    }
    kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ms < 0) {
        std::fprintf(stderr, "bench_window_startup: no \"%s\" from %s:\n%s\n", line, command[0].c_str(), text.c_str());
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s QXPLAYER DEMO_DIR BARE_QUADS QUADS [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 10;
    const std::vector<std::string> ours{argv[1]};
    const std::vector<std::string> bare{argv[3], "--quads", argv[4], "--first-frame"};
    std::vector<double> oursMs, bareMs;
    // One of each first, not counted: the disk cache and the X server's first client.
    timeToLine(argv[2], ours, kOursLine);
    timeToLine(nullptr, bare, kBareLine);
    for (int i = 0; i < runs; ++i) {
        const double o = timeToLine(argv[2], ours, kOursLine);
        const double b = timeToLine(nullptr, bare, kBareLine);
        if (o < 0 || b < 0) {
            return 1;
        }
        oursMs.push_back(o);
        bareMs.push_back(b);
    }
    const double o = median(oursMs), b = median(bareMs);
    std::printf("startup runs=%d ours_ms=%.1f bare_ms=%.1f ratio=%.2f\n", runs, o, b, b > 0 ? o / b : 0.0);
    return 0;
}
