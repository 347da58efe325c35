// The web view's own process. The game starts it when a page must be shown and ends it when the view closes; a
// crash here is only the view's error. It speaks over its standard input and output, one line a message:
//
//   from the game                      to the game
//   parent WINDOW_ID                   ask ID ADDRESS     a navigation waits for "allow ID" or "deny ID"
//   viewport X Y WIDTH HEIGHT          location ADDRESS   the address changed without a navigation
//   load ADDRESS                       error TEXT         a page failed, or the page's process ended
//   stop | back | focus                focus-in | focus-out
//   allow ID | deny ID
//
// Addresses come over the pipe, never on the command line. Closing its input ends the process.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Host {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    unsigned long parent = 0;
    bool reparented = false;
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
    long nextDecision = 1;
    std::map<long, WebKitPolicyDecision*> waiting;
    std::string lastReported;
};

Host host;

/// One line to the game. Line breaks inside the text would end the message early, so they become spaces.
void send(const std::string& verb, const std::string& text = {})
{
    std::string line = verb;
    if (!text.empty()) {
        line += ' ';
        for (char c : text) {
            line += (c == '\n' || c == '\r') ? ' ' : c;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void place()
{
    gtk_window_resize(GTK_WINDOW(host.window), host.width, host.height);
    GdkWindow* own = gtk_widget_get_window(host.window);
    if (host.parent != 0 && own != nullptr && GDK_IS_X11_WINDOW(own)) {
        Display* display = GDK_WINDOW_XDISPLAY(own);
        if (!host.reparented) {
            XReparentWindow(display, GDK_WINDOW_XID(own), host.parent, host.x, host.y);
            host.reparented = true;
        }
        XMoveResizeWindow(display, GDK_WINDOW_XID(own), host.x, host.y, host.width, host.height);
        XFlush(display);
    }
}

void focusView()
{
    GdkWindow* own = gtk_widget_get_window(host.window);
    if (host.reparented && own != nullptr && GDK_IS_X11_WINDOW(own)) {
        XSetInputFocus(GDK_WINDOW_XDISPLAY(own), GDK_WINDOW_XID(own), RevertToParent, CurrentTime);
    }
    gtk_widget_grab_focus(GTK_WIDGET(host.view));
}

void answer(long id, bool allow)
{
    auto found = host.waiting.find(id);
    if (found == host.waiting.end()) {
        return;
    }
    if (allow) {
        webkit_policy_decision_use(found->second);
    } else {
        webkit_policy_decision_ignore(found->second);
    }
    g_object_unref(found->second);
    host.waiting.erase(found);
}

void command(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "parent") {
        host.parent = std::strtoul(rest.c_str(), nullptr, 10);
        place();
    } else if (verb == "viewport") {
        std::istringstream numbers(rest);
        double x = 0, y = 0, width = 0, height = 0;
        if (numbers >> x >> y >> width >> height && width >= 1 && height >= 1) {
            host.x = static_cast<int>(x);
            host.y = static_cast<int>(y);
            host.width = static_cast<int>(width);
            host.height = static_cast<int>(height);
            place();
        }
    } else if (verb == "load") {
        webkit_web_view_load_uri(host.view, rest.c_str());
    } else if (verb == "stop") {
        webkit_web_view_stop_loading(host.view);
    } else if (verb == "back") {
        webkit_web_view_go_back(host.view);
    } else if (verb == "focus") {
        focusView();
    } else if (verb == "allow" || verb == "deny") {
        answer(std::strtol(rest.c_str(), nullptr, 10), verb == "allow");
    }
}

gboolean onInput(GIOChannel* channel, GIOCondition condition, gpointer)
{
    if ((condition & G_IO_IN) != 0) {
        gchar* text = nullptr;
        gsize length = 0;
        GIOStatus status = g_io_channel_read_line(channel, &text, &length, nullptr, nullptr);
        if (status == G_IO_STATUS_NORMAL && text != nullptr) {
            std::string line(text, length);
            g_free(text);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
            command(line);
            return TRUE;
        }
        g_free(text);
        if (status == G_IO_STATUS_AGAIN) {
            return TRUE;
        }
    }
    gtk_main_quit();
    return FALSE;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* address = webkit_uri_request_get_uri(request);
    long id = host.nextDecision++;
    host.waiting[id] = WEBKIT_POLICY_DECISION(g_object_ref(decision));
    host.lastReported = address != nullptr ? address : "";
    send("ask " + std::to_string(id), host.lastReported);
    return TRUE;
}

void onUriChanged(WebKitWebView* view, GParamSpec*, gpointer)
{
    const gchar* address = webkit_web_view_get_uri(view);
    if (address != nullptr && host.lastReported != address) {
        host.lastReported = address;
        send("location", address);
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, gpointer)
{
    // A stop, or a navigation that the game refused, is no failure of the page.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return FALSE;
    }
    std::string text = error != nullptr ? error->message : "the page failed";
    // The address goes without its query and fragment: they may carry a login's secrets.
    std::string where = address != nullptr ? address : "";
    where = where.substr(0, where.find_first_of("?#"));
    send("error", text + " (" + where + ")");
    return FALSE;
}

void onProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer)
{
    send("error", "the page's process ended");
}

gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer)
{
    send("focus-in");
    return FALSE;
}

gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer)
{
    send("focus-out");
    return FALSE;
}

gboolean onPress(GtkWidget*, GdkEvent*, gpointer)
{
    focusView();
    return FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);

    host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(host.window), FALSE);
    gtk_window_set_title(GTK_WINDOW(host.window), "Harrowdell");
    gtk_window_set_default_size(GTK_WINDOW(host.window), host.width, host.height);

    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    host.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));

    g_signal_connect(host.view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    g_signal_connect(host.view, "notify::uri", G_CALLBACK(onUriChanged), nullptr);
    g_signal_connect(host.view, "load-failed", G_CALLBACK(onLoadFailed), nullptr);
    g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(onProcessEnded), nullptr);
    g_signal_connect(host.view, "focus-in-event", G_CALLBACK(onFocusIn), nullptr);
    g_signal_connect(host.view, "focus-out-event", G_CALLBACK(onFocusOut), nullptr);
    g_signal_connect(host.view, "button-press-event", G_CALLBACK(onPress), nullptr);
    g_signal_connect(host.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    gtk_widget_show_all(host.window);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, nullptr);
    send("ready");
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
