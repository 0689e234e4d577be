/* The plain loop that a conversion run is measured against: for every file
 * of one extension in a folder it starts the given ffmpeg once with the
 * program's own argument vector (the conversion to MPG beside the input),
 * waiting for each. ffmpeg's progress report, which the program reads from
 * a pipe, goes to /dev/null here. Prints the seconds the loop took; the
 * folder listing comes before the clock starts, as the program's selection
 * does.
 *
 *   spawn_loop FFMPEG FOLDER EXTENSION */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int run(char *const argv[], int output)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        dup2(output, STDOUT_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    int status;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static char *join(const char *a, const char *b, const char *c)
{
    size_t n = strlen(a) + strlen(b) + strlen(c) + 1;
    char *s = malloc(n);
    snprintf(s, n, "%s%s%s", a, b, c);
    return s;
}

int main(int argc, char **argv)
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: spawn_loop FFMPEG FOLDER EXTENSION\n");
        return 2;
    }
    char *ffmpeg = argv[1];
    const char *folder = argv[2];
    const char *suffix = join(".", argv[3], "");
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
    {
        perror("/dev/null");
        return 1;
    }

    DIR *dir = opendir(folder);
    if (!dir)
    {
        perror(folder);
        return 1;
    }
    size_t count = 0, room = 1024;
    char **inputs = malloc(room * sizeof *inputs);
    char **outputs = malloc(room * sizeof *outputs);
    for (struct dirent *e; (e = readdir(dir));)
    {
        size_t len = strlen(e->d_name), slen = strlen(suffix);
        if (e->d_type != DT_REG || len <= slen || strcmp(e->d_name + len - slen, suffix) != 0)
            continue;
        if (count == room)
        {
            room *= 2;
            inputs = realloc(inputs, room * sizeof *inputs);
            outputs = realloc(outputs, room * sizeof *outputs);
        }
        char *stem = strndup(e->d_name, len - slen);
        inputs[count] = join(folder, "/", e->d_name);
        char *path = join(folder, "/", stem);
        outputs[count] = join(path, ".MPG", "");
        free(path);
        free(stem);
        ++count;
    }
    closedir(dir);

    int failures = 0;
    const double start = now();
    for (size_t i = 0; i < count; ++i)
    {
        char *convert[] = { ffmpeg, "-i", inputs[i], "-map_metadata", "0", "-qscale", "4",
                            "-ar", "16000", "-loglevel", "error", "-progress", "pipe:1",
                            "-nostats", "-y", outputs[i], NULL };
        failures += run(convert, nowhere) != 0;
    }
    const double seconds = now() - start;

    printf("files=%zu failures=%d seconds=%.6f\n", count, failures, seconds);
    return failures != 0;
}
