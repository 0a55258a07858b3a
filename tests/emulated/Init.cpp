// The first and only process of the emulated machine on which scripts/emulated-avx512.sh runs the network
// tests: it says which vector instructions the processor offers, runs /net_tests with the arguments that
// the kernel hands on, says how the run ended and switches the machine off. Everything it says goes to
// the console, the emulator's serial port, which the script reads.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

int main(int argc, char** argv)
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

    const pid_t child = fork();
    if (child == 0)
    {
        argv[0] = const_cast<char*>("/net_tests");
        execv(argv[0], argv);
        std::perror("glem-emulated: /net_tests");
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        std::printf("glem-emulated: net_tests did not start\n");
    else if (WIFEXITED(status))
        std::printf("glem-emulated: net_tests exit status %d\n", WEXITSTATUS(status));
    else
        std::printf("glem-emulated: net_tests ended by signal %d\n", WTERMSIG(status));
    static_cast<void>(argc);
    PowerOff();
}
