/* Starts a program and measures the time from its start to the mapping of
 * its first top-level window, as the X server reports it; then ends the
 * program. The same outside measure serves any program, the unchanged
 * Reelpress executable included.
 *
 *   mapwatch PROGRAM [ARGUMENT...]      prints "ms=<milliseconds>" */
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i)
    {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: mapwatch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display)
    {
        fprintf(stderr, "mapwatch: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    /* Without a window manager a top-level window is a child of the root:
     * its MapNotify reaches whoever listens to the root's substructure. */
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0)
    {
        perror("fork");
        return 2;
    }
    if (pid == 0)
    {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const int fd = ConnectionNumber(display);
    const double deadline = start + 30000;
    for (;;)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect)
            {
                const double ms = now_ms() - start;
                stop(pid);
                printf("ms=%.3f\n", ms);
                return 0;
            }
        }
        if (waitpid(pid, NULL, WNOHANG) == pid)
        {
            fprintf(stderr, "mapwatch: %s ended before showing a window\n", argv[1]);
            return 1;
        }
        const double left = deadline - now_ms();
        if (left <= 0)
        {
            stop(pid);
            fprintf(stderr, "mapwatch: no window from %s within 30 s\n", argv[1]);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = { 0, 20000 };
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
}
