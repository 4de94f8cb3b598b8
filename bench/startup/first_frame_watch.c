// Watches an X display for the first top-level window a program maps and for
// the first drawing into it by the program, and prints both on CLOCK_MONOTONIC:
//   ready            the watch is set up; start the program now
//   map <ns> <id>    the window was mapped
//   paint <ns>       the first pixels reached it (XDamage)
// One window, then it exits (or after 60 s). Works on any X client, so our
// client, the qml runtime and Nheko are timed by the same rule.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int main(void)
{
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_frame_watch: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "first_frame_watch: no DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    alarm(60);
    printf("ready\n");
    fflush(stdout);

    Window watched = 0;
    unsigned long cleared = 0; // the request that emptied the damage region
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !watched && event.xmap.event == root && !event.xmap.override_redirect) {
            watched = event.xmap.window;
            printf("map %lld %lu\n", now_ns(), (unsigned long)watched);
            fflush(stdout);
            // A new damage object reports the whole mapped window at once (the
            // server's own exposure, not the program's drawing): empty it in the
            // same batch and count only what is drawn after that.
            const Damage damage = XDamageCreate(display, watched, XDamageReportNonEmpty);
            cleared = NextRequest(display);
            XDamageSubtract(display, damage, None, None);
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify) {
            const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&event;
            if (d->drawable == watched && d->serial >= cleared) {
                printf("paint %lld\n", now_ns());
                fflush(stdout);
                return 0;
            }
        }
    }
}
