/*
 * Plays the desktop's Secret Service on a private bus, with one unlocked collection whose items
 * live in memory. The constructor starts a thread that connects, registers the fixed objects,
 * requests the name and then runs a GLib main loop. There onCall() and onGetProperty() pass each
 * request to the handler for its interface, and all of them work on one item list. Items get a
 * D-Bus object of their own when created and lose it when deleted. secrets() lets the test's
 * thread read the list under the mutex.
 */
#include "tests/support/FakeSecretService.h"

#include <future>
#include <gio/gio.h>
#include <mutex>
#include <thread>
#include <vector>

namespace hd::test {

namespace {

constexpr const char* SERVICE_PATH = "/org/freedesktop/secrets";
constexpr const char* COLLECTION_PATH = "/org/freedesktop/secrets/collection/login";
// Registered as a second path to the same collection: the collection's handlers do not look at the
// path, so both show the same items.
constexpr const char* DEFAULT_ALIAS_PATH = "/org/freedesktop/secrets/aliases/default";
constexpr const char* SESSION_PATH = "/org/freedesktop/secrets/session/1";
// In the Secret Service API the prompt path "/" means that no prompt is needed and the operation
// is already complete.
constexpr const char* NO_PROMPT = "/";

// GDBus checks methods and argument types against this description before the handlers run. They
// rely on it: they read arguments by position without testing types, and their last branches serve
// the declared methods that are left over.
constexpr const char* INTERFACES_XML = R"xml(
<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg type="s" direction="in"/><arg type="v" direction="in"/>
      <arg type="v" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="SearchItems">
      <arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/><arg type="ao" direction="out"/>
    </method>
    <method name="Unlock">
      <arg type="ao" direction="in"/><arg type="ao" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="GetSecrets">
      <arg type="ao" direction="in"/><arg type="o" direction="in"/><arg type="a{o(oayays)}" direction="out"/>
    </method>
    <method name="ReadAlias"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="CreateCollection">
      <arg type="a{sv}" direction="in"/><arg type="s" direction="in"/>
      <arg type="o" direction="out"/><arg type="o" direction="out"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg type="a{sv}" direction="in"/><arg type="(oayays)" direction="in"/><arg type="b" direction="in"/>
      <arg type="o" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="SearchItems"><arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/></method>
    <property name="Items" type="ao" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Locked" type="b" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete"><arg type="o" direction="out"/></method>
    <method name="GetSecret"><arg type="o" direction="in"/><arg type="(oayays)" direction="out"/></method>
    <property name="Locked" type="b" access="read"/>
    <property name="Attributes" type="a{ss}" access="read"/>
    <property name="Label" type="s" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Session">
    <method name="Close"/>
  </interface>
</node>)xml";

using Attributes = std::map<std::string, std::string>;

// One stored secret. The attributes are what clients search by; the path is what they use to
// address it afterwards.
struct Item {
    std::string path;
    Attributes attributes;
    std::string label;
    std::string secret;
    // GDBus's id for the item's object, needed to unregister it when the item is deleted.
    guint registration = 0;
};

Attributes attributesOf(GVariant* dictionary)
{
    Attributes attributes;
    GVariantIter iter;
    const gchar* key = nullptr;
    const gchar* value = nullptr;
    g_variant_iter_init(&iter, dictionary);
    // "&s" borrows both strings from the dictionary, and the map copies them, so the result stays
    // valid after the caller releases the variant.
    while (g_variant_iter_next(&iter, "{&s&s}", &key, &value)) {
        attributes[key] = value;
    }
    return attributes;
}

// True when the item has every wanted pair; further attributes of the item do not matter. Wanted
// {key: a} matches an item with {key: a, app: x}, but not one with {key: b}. An empty `wanted`
// matches every item, which the Items property uses to list them all.
bool matches(const Attributes& item, const Attributes& wanted)
{
    for (const auto& [key, value] : wanted) {
        auto found = item.find(key);
        if (found == item.end() || found->second != value) {
            return false;
        }
    }
    return true;
}

// Builds the API's secret structure: session path, parameters, value and content type. The result
// is a floating reference, which the g_variant_new() or builder call that it is passed to takes
// over, so callers do not release it.
GVariant* secretValue(const std::string& secret)
{
    GVariant* parameters = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
    // Takes the size from the string, so a secret with zero bytes inside is sent whole.
    GVariant* value = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1);
    return g_variant_new("(o@ay@ays)", SESSION_PATH, parameters, value, "text/plain");
}

} // namespace

struct FakeSecretService::Impl {
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    std::thread thread;
    bool ready = false;
    // Guards `items` between the loop thread, which alone changes the list, and secrets() on the
    // caller's thread. It is not recursive, so search() and itemAt() leave the locking to their
    // callers.
    mutable std::mutex mutex;
    std::vector<Item> items;
    int nextItem = 1;

    GDBusInterfaceInfo* interface(const char* name) const { return g_dbus_node_info_lookup_interface(node, name); }

    // Returns paths in the order the items were created; CreateItem takes the first as the one to
    // replace.
    std::vector<std::string> search(const Attributes& wanted) const
    {
        std::vector<std::string> paths;
        for (const Item& item : items) {
            if (matches(item.attributes, wanted)) {
                paths.push_back(item.path);
            }
        }
        return paths;
    }

    static GVariant* pathArray(const std::vector<std::string>& paths)
    {
        GVariantBuilder builder;
        // The type is given up front so that an empty list still makes a valid array of object
        // paths.
        g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
        for (const std::string& path : paths) {
            g_variant_builder_add(&builder, "o", path.c_str());
        }
        return g_variant_builder_end(&builder);
    }

    // The pointer leads into the vector, so it holds only until an item is added or erased.
    Item* itemAt(const std::string& path)
    {
        for (Item& item : items) {
            if (item.path == path) {
                return &item;
            }
        }
        return nullptr;
    }

    void onService(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation)
    {
        if (method == "OpenSession") {
            const gchar* algorithm = nullptr;
            g_variant_get_child(parameters, 0, "&s", &algorithm);
            // Secrets travel unencrypted here, so other algorithms are refused. NotSupported is
            // the error the API defines for this, and a client that first tried an encrypted
            // session can then ask for a plain one.
            if (std::string(algorithm) != "plain") {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                                           "only plain sessions");
                return;
            }
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(vo)", g_variant_new_string(""), SESSION_PATH));
        } else if (method == "SearchItems") {
            GVariant* wanted = g_variant_get_child_value(parameters, 0);
            std::vector<std::string> found = search(attributesOf(wanted));
            g_variant_unref(wanted);
            // The first array holds the unlocked matches, the second the locked ones. Nothing here
            // is ever locked, so the second is empty.
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(@ao@ao)", pathArray(found), pathArray({})));
        } else if (method == "Unlock") {
            GVariant* objects = g_variant_get_child_value(parameters, 0);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao o)", objects, NO_PROMPT));
        } else if (method == "GetSecrets") {
            GVariantIter* paths = nullptr;
            g_variant_get_child(parameters, 0, "ao", &paths);
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a{o(oayays)}"));
            const gchar* path = nullptr;
            while (g_variant_iter_next(paths, "&o", &path)) {
                // Paths with no item are left out of the reply instead of failing the call, so
                // asking for two paths of which one was deleted returns one entry.
                if (Item* item = itemAt(path)) {
                    g_variant_builder_add(&builder, "{o@(oayays)}", path, secretValue(item->secret));
                }
            }
            g_variant_iter_free(paths);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{o(oayays)})", &builder));
        } else if (method == "CreateCollection") {
            // There is one collection, and it is already the default.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", COLLECTION_PATH, NO_PROMPT));
        } else if (method == "ReadAlias") {
            // Answers with the one collection, whatever alias was asked for.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", COLLECTION_PATH));
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       method.c_str());
        }
    }

    void onCollection(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation)
    {
        if (method == "SearchItems") {
            GVariant* wanted = g_variant_get_child_value(parameters, 0);
            std::vector<std::string> found = search(attributesOf(wanted));
            g_variant_unref(wanted);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao)", pathArray(found)));
            return;
        }
        // Of the collection's two declared methods only CreateItem is left here, with its
        // properties, secret and replace flag as children 0, 1 and 2.
        GVariant* properties = g_variant_get_child_value(parameters, 0);
        GVariant* secret = g_variant_get_child_value(parameters, 1);
        gboolean replace = FALSE;
        g_variant_get_child(parameters, 2, "b", &replace);
        Item created;
        GVariant* attributes =
            g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
        // The lookup gives null when the property is missing or has another type; the item is then
        // stored without attributes.
        if (attributes != nullptr) {
            created.attributes = attributesOf(attributes);
            g_variant_unref(attributes);
        }
        const gchar* label = nullptr;
        // The label is borrowed from `properties`, so it has to be copied before that variant is
        // released below.
        if (g_variant_lookup(properties, "org.freedesktop.Secret.Item.Label", "&s", &label)) {
            created.label = label;
        }
        // Child 2 of the secret structure is the value itself; the session, parameters and content
        // type are not stored.
        GVariant* bytes = g_variant_get_child_value(secret, 2);
        gsize length = 0;
        const void* data = g_variant_get_fixed_array(bytes, &length, 1);
        // Copied by length, not up to a zero byte, and before `bytes` is released, since `data`
        // points into it.
        created.secret.assign(static_cast<const char*>(data), length);
        g_variant_unref(bytes);
        g_variant_unref(secret);
        g_variant_unref(properties);

        // Held from the search to the insertion, so secrets() sees the list either before or after
        // the whole change.
        std::lock_guard lock(mutex);
        std::vector<std::string> same = search(created.attributes);
        // With `replace` set, the first item that has all the new attributes is reused: it keeps
        // its path and attributes and gets the new secret and label. Otherwise a new item is
        // added, even beside one with equal attributes.
        Item* existing = replace && !same.empty() ? itemAt(same.front()) : nullptr;
        if (existing != nullptr) {
            existing->secret = created.secret;
            existing->label = created.label;
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", existing->path.c_str(), NO_PROMPT));
            return;
        }
        // The first item becomes ".../collection/login/1". The counter never goes back, so the
        // path of a deleted item is not given to a later one.
        created.path = std::string(COLLECTION_PATH) + "/" + std::to_string(nextItem++);
        // The object is registered with the Impl as its data, not with the item, so the vector may
        // move its items freely; onItem() finds them again by path.
        created.registration = registerObject(created.path, "org.freedesktop.Secret.Item");
        items.push_back(created);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", created.path.c_str(), NO_PROMPT));
    }

    void onItem(const std::string& path, const std::string& method, GDBusMethodInvocation* invocation)
    {
        std::lock_guard lock(mutex);
        Item* item = itemAt(path);
        // Covers a call for an item that is no longer in the list.
        if (item == nullptr) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.NoSuchObject", "gone");
            return;
        }
        if (method == "GetSecret") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(@(oayays))", secretValue(item->secret)));
            return;
        }
        // Delete is the only other method of an item. The id is copied first because erasing the
        // item leaves `item` invalid.
        guint registration = item->registration;
        std::erase_if(items, [&path](const Item& entry) { return entry.path == path; });
        g_dbus_connection_unregister_object(connection, registration);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", NO_PROMPT));
    }

    // Serves the properties of all three interfaces that declare any. The results are floating
    // references, which GDBus takes over.
    GVariant* property(const std::string& path, const std::string& interfaceName, const std::string& name)
    {
        std::lock_guard lock(mutex);
        if (interfaceName == "org.freedesktop.Secret.Service") {
            return pathArray({COLLECTION_PATH});
        }
        if (interfaceName == "org.freedesktop.Secret.Collection") {
            if (name == "Items") {
                // An empty search matches every item.
                return pathArray(search({}));
            }
            // The collection's remaining property is Locked, which is false, so clients have no
            // need to unlock it.
            return name == "Label" ? g_variant_new_string("Login") : g_variant_new_boolean(FALSE);
        }
        Item* item = itemAt(path);
        if (name == "Attributes") {
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
            // For a path with no item the reply is an empty dictionary, and likewise a blank label
            // below, not an error.
            if (item != nullptr) {
                for (const auto& [key, value] : item->attributes) {
                    g_variant_builder_add(&builder, "{ss}", key.c_str(), value.c_str());
                }
            }
            return g_variant_builder_end(&builder);
        }
        if (name == "Label") {
            return g_variant_new_string(item != nullptr ? item->label.c_str() : "");
        }
        return g_variant_new_boolean(FALSE);
    }

    static void onCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interfaceName,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* impl = static_cast<Impl*>(self);
        std::string kind = interfaceName;
        if (kind == "org.freedesktop.Secret.Service") {
            // Only this branch locks here. onItem() and onCollection()'s CreateItem lock for
            // themselves, and locking the same mutex twice on one thread is not allowed.
            std::lock_guard lock(impl->mutex);
            impl->onService(method, parameters, invocation);
        } else if (kind == "org.freedesktop.Secret.Collection") {
            impl->onCollection(method, parameters, invocation);
        } else if (kind == "org.freedesktop.Secret.Item") {
            impl->onItem(path, method, invocation);
        } else {
            // The session's Close, which has nothing to release and returns nothing.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interfaceName,
                                   const gchar* name, GError**, gpointer self)
    {
        return static_cast<Impl*>(self)->property(path, interfaceName, name);
    }

    // Used for the fixed objects at start and again for each new item, which is why `node` is kept
    // until the destructor. Returns 0 on failure, which the start-up chain reads as false.
    guint registerObject(const std::string& path, const char* interfaceName)
    {
        // Static because GDBus may use the table for as long as an object is registered, long
        // after this call returns.
        static const GDBusInterfaceVTable table = {&Impl::onCall, &Impl::onGetProperty, nullptr, {}};
        return g_dbus_connection_register_object(connection, path.c_str(), interface(interfaceName), &table, this,
                                                 nullptr, nullptr);
    }
};

FakeSecretService::FakeSecretService(const PrivateSessionBus& bus) : _impl(std::make_unique<Impl>())
{
    // Without a bus there is no thread, connection or node, and ready() stays false.
    if (!bus.started()) {
        return;
    }
    Impl& impl = *_impl;
    impl.node = g_dbus_node_info_new_for_xml(INTERFACES_XML, nullptr);
    std::promise<bool> registered;
    std::future<bool> outcome = registered.get_future();
    impl.thread = std::thread([&impl, &bus, &registered] {
        // Must come before the objects are registered: GDBus runs their handlers in the context
        // that is the thread default at that time, which is the one this loop serves.
        g_main_context_push_thread_default(impl.context);
        impl.connection = bus.connect();
        // Stops at the first step that fails. The name is requested only after all four objects
        // exist, so a client that finds the service can use them at once.
        bool ok = impl.connection != nullptr && impl.registerObject(SERVICE_PATH, "org.freedesktop.Secret.Service") &&
                  impl.registerObject(COLLECTION_PATH, "org.freedesktop.Secret.Collection") &&
                  impl.registerObject(DEFAULT_ALIAS_PATH, "org.freedesktop.Secret.Collection") &&
                  impl.registerObject(SESSION_PATH, "org.freedesktop.Secret.Session");
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                impl.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.secrets", 4U), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                2000, nullptr, nullptr);
            ok = reply != nullptr;
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
        }
        // Sent before the loop starts, because g_main_loop_run() blocks and the constructor is
        // still waiting.
        registered.set_value(ok);
        g_main_loop_run(impl.loop);
        g_main_context_pop_thread_default(impl.context);
    });
    // The thread uses `bus` only before it sets the value, so this wait keeps that reference valid
    // for as long as it is needed.
    impl.ready = outcome.get();
}

FakeSecretService::~FakeSecretService()
{
    Impl& impl = *_impl;
    if (impl.thread.joinable()) {
        g_main_loop_quit(impl.loop);
        impl.thread.join();
    }
    // Closed only after the thread has ended, so no handler is still at work on it.
    if (impl.connection != nullptr) {
        PrivateSessionBus::closeConnection(impl.connection);
    }
    if (impl.node != nullptr) {
        g_dbus_node_info_unref(impl.node);
    }
    g_main_loop_unref(impl.loop);
    g_main_context_unref(impl.context);
}

bool FakeSecretService::ready() const
{
    return _impl->ready;
}

// Maps each item's "key" attribute to its secret. Items without that attribute are left out, and
// of two with the same key the later one wins.
std::map<std::string, std::string> FakeSecretService::secrets() const
{
    std::lock_guard lock(_impl->mutex);
    std::map<std::string, std::string> held;
    for (const Item& item : _impl->items) {
        auto key = item.attributes.find("key");
        if (key != item.attributes.end()) {
            held[key->second] = item.secret;
        }
    }
    return held;
}

} // namespace hd::test
