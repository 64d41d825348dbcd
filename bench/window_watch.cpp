// SPDX-License-Identifier: MIT
// Starts one program on the X display in DISPLAY and times its window's start from outside:
//
//   window_watch [--title TITLE] PROGRAM [ARGUMENT...]
//
// prints one line "MAP_US PAINT_US MAP_CPU_US PAINT_CPU_US HWM_KIB": microseconds from just before
// the exec to the first MapNotify of a top-level window (with --title, of the first one whose
// WM_NAME is TITLE: a program may map others first, such as the tiny window behind a Win32
// program's task-bar button), and to the first drawing into that window (the X server's damage report for the program's first flush of its content); the
// processor time the program's threads had used by then (from /proc, read as each event
// arrives), which a busy machine disturbs far less than the wall-clock times; and the program's
// peak resident set size (VmHWM) half a second after that drawing. The program is then ended
// with SIGTERM.
//
// The watcher listens to the root window before the program starts, so no event can be missed;
// it asks for damage reports on every top-level window as soon as the window is created, before
// it can be mapped or drawn into. Needs a display without a window manager, so that the program's
// windows are the root's own children. Exits 1 when no window is mapped and drawn within 30 s.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <memory>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

long long MicrosecondsSince(TClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - start).count();
}

// The processor time all threads of the process have run, in microseconds (the first field of
// each thread's schedstat is its time on a processor in nanoseconds).
long long CpuMicroseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  long long nanoseconds = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    long long on_cpu = 0;
    if (schedstat >> on_cpu) nanoseconds += on_cpu;
  }
  closedir(dir);
  return nanoseconds / 1000;
}

long PeakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The window's WM_NAME, read from the server (one round trip).
std::string WindowName(xcb_connection_t* x, xcb_window_t window) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
      &std::free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

int Fail(const char* message, pid_t pid) {
  std::fprintf(stderr, "window_watch: %s\n", message);
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* title = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--title") == 0) {
    title = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_watch [--title TITLE] PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) return Fail("cannot open the display", 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (damage == nullptr || !damage->present) return Fail("the display has no DAMAGE extension", 0);
  std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&std::free)> version(
      xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr), &std::free);
  const uint8_t damage_notify = damage->first_event + XCB_DAMAGE_NOTIFY;

  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // round trip

  const TClock::time_point start = TClock::now();
  const pid_t pid = fork();
  if (pid < 0) return Fail("cannot fork", 0);
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }

  long long mapped_us = -1;
  long long painted_us = -1;
  long long mapped_cpu_us = -1;
  long long painted_cpu_us = -1;
  xcb_window_t mapped = XCB_NONE;
  const int fd = xcb_get_file_descriptor(x);
  while (painted_us < 0) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x), &std::free);
    if (!event) {
      if (xcb_connection_has_error(x)) return Fail("lost the display", pid);
      if (MicrosecondsSince(start) > 30'000'000) return Fail("no window mapped and drawn within 30 s", pid);
      if (waitpid(pid, nullptr, WNOHANG) == pid) return Fail("the program ended before its window was drawn", 0);
      pollfd wait_for{fd, POLLIN, 0};
      poll(&wait_for, 1, 100);
      continue;
    }
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      if (created->parent == root) {
        xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x);
      }
    } else if (type == XCB_MAP_NOTIFY && mapped_us < 0) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (map->event == root && (title == nullptr || WindowName(x, map->window) == title)) {
        mapped_us = MicrosecondsSince(start);
        mapped_cpu_us = CpuMicroseconds(pid);
        mapped = map->window;
      }
    } else if (type == damage_notify && mapped_us >= 0) {
      const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      if (drawn->drawable == mapped) {
        painted_us = MicrosecondsSince(start);
        painted_cpu_us = CpuMicroseconds(pid);
      }
    }
  }

  usleep(500'000);
  const long hwm = PeakResidentKib(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(x);
  if (hwm < 0) return Fail("could not read the program's peak memory", 0);
  std::printf("%lld %lld %lld %lld %ld\n", mapped_us, painted_us, mapped_cpu_us, painted_cpu_us, hwm);
  return 0;
}
