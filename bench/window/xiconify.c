/* Minimises or restores the windows of one process on an X display that has no window
 * manager: unmapping a shown top-level window from outside is how X says "iconified"
 * (ICCCM), and GTK takes it as such, so the page behind it learns it is hidden.
 *   xiconify hide|show PID   exits 0 when it changed at least one window, 1 when none was found. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long window_pid(Display* d, Window w, Atom pid_atom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = -1;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = (long)*(unsigned long*)data;
  if (data) XFree(data);
  return pid;
}

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[1], "hide") && strcmp(argv[1], "show"))) {
    fprintf(stderr, "usage: xiconify hide|show PID\n");
    return 2;
  }
  const int hide = strcmp(argv[1], "hide") == 0;
  const long pid = atol(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xiconify: no display\n");
    return 2;
  }
  Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  int changed = 0;
  if (pid_atom != None && XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; i++) {
      if (window_pid(d, children[i], pid_atom) != pid) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.class != InputOutput || a.override_redirect) continue;
      /* GTK's small unmapped leader window carries the pid too: only real windows count. */
      if (a.width < 100 || a.height < 100) continue;
      if (hide && a.map_state == IsViewable) {
        XUnmapWindow(d, children[i]);
        changed++;
      } else if (!hide && a.map_state == IsUnmapped) {
        XMapWindow(d, children[i]);
        changed++;
      }
    }
  }
  if (children) XFree(children);
  XSync(d, False);
  XCloseDisplay(d);
  return changed > 0 ? 0 : 1;
}
