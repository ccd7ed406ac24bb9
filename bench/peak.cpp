// Runs a program and prints its peak resident memory in KiB, as the kernel
// counted it: salary-peak PROGRAM [ARGUMENTS...]. The program's standard
// output goes to /dev/null.
//
// Started from salary-bench directly, a child's peak would start from
// salary-bench's own, which the kernel carries over the fork into the child's
// count; this launcher is small, so the figure is the program's.

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: salary-peak PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0)
            _exit(127);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 127)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
