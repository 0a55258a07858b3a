// The first and only process of the emulated machine on which scripts/emulated-avx512.sh runs the network
// tests: it says which vector instructions the processor offers, runs /net_tests and then
// /net_exhaustive_tests with the arguments that the kernel hands on, says how each run ended and switches
// the machine off. Everything it says goes to the console, the emulator's serial port, which the script
// reads.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace
{
void PowerOff()
{
    // The console is a serial port: what was written waits in its queue until the port has sent it.
    std::fflush(stdout);
    tcdrain(STDOUT_FILENO);
    sync();
    reboot(RB_POWER_OFF);
    // The kernel ends the machine above; init must never return.
    for (;;)
        pause();
}
} // namespace

int main(int, char** argv)
{
    // The file system holds no device files, so the kernel started this process without a console: it
    // takes the one of the kernel's device file system. The tests make their folders under /tmp; the root
    // of an initial RAM file system is writable.
    mkdir("/dev", 0755);
    mkdir("/proc", 0755);
    mkdir("/tmp", 01777);
    mount("devtmpfs", "/dev", "devtmpfs", 0, nullptr);
    mount("proc", "/proc", "proc", 0, nullptr);
    const int console = open("/dev/console", O_RDWR);
    if (console >= 0)
        for (int stream = 0; stream < 3; ++stream)
            dup2(console, stream);
    setenv("TMPDIR", "/tmp", 1);
    setenv("HOME", "/tmp", 1);

    __builtin_cpu_init();
    std::printf(
        "glem-emulated: processor avx2 %s, avx512f %s, avx512vl %s, avx512dq %s\n",
        __builtin_cpu_supports("avx2") ? "yes" : "no", __builtin_cpu_supports("avx512f") ? "yes" : "no",
        __builtin_cpu_supports("avx512vl") ? "yes" : "no", __builtin_cpu_supports("avx512dq") ? "yes" : "no");
    std::fflush(stdout);

    // Each test program of the file system in turn, with the same arguments; the kernel puts the settings
    // of its command line that it does not know itself (GLEM_TANH_BLOCK_STRIDE) into the environment.
    for (const char* program : {"/net_tests", "/net_exhaustive_tests"})
    {
        const char* name = program + 1;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
        {
            argv[0] = const_cast<char*>(program);
            execv(program, argv);
            _exit(127); // told as exit status 127, which the script takes for a failure
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            std::printf("glem-emulated: %s did not start\n", name);
        else if (WIFEXITED(status))
            std::printf("glem-emulated: %s exit status %d\n", name, WEXITSTATUS(status));
        else
            std::printf("glem-emulated: %s ended by signal %d\n", name, WTERMSIG(status));
    }
    PowerOff();
}
