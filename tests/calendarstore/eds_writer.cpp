// Another program on the desktop, through libecal alone.
//   eds_writer <uid> <summary>         puts one event into the system calendar
//   eds_writer --read <uid>            prints the properties of the stored event (and of its
//                                      alarms) that other calendar programs read, one a line
//   eds_writer --task <uid> <summary>  puts one task, due on 3 June 2025, into the system task list
//   eds_writer --read-task <uid>       prints a stored task as --read does an event
#include <libecal/libecal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each line as libical writes it again after parsing the stored text.
void printProperties(ICalComponent *component, const char *prefix)
{
    for (ICalProperty *p = i_cal_component_get_first_property(component, I_CAL_ANY_PROPERTY); p;
         p = i_cal_component_get_next_property(component, I_CAL_ANY_PROPERTY)) {
        gchar *line = i_cal_property_as_ical_string(p);
        std::string text(line ? line : "");
        g_free(line);
        g_object_unref(p);
        for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;)
            text.erase(at, 3);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::printf("%s%s\n", prefix, text.c_str());
    }
}

int readComponent(ECalClient *client, const char *uid)
{
    ICalComponent *component = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_object_sync(client, uid, nullptr, &component, nullptr, &error)) {
        std::fprintf(stderr, "eds_writer: %s\n", error ? error->message : "not found");
        return 1;
    }
    printProperties(component, "");
    for (ICalComponent *alarm = i_cal_component_get_first_component(component, I_CAL_VALARM_COMPONENT); alarm;
         alarm = i_cal_component_get_next_component(component, I_CAL_VALARM_COMPONENT)) {
        printProperties(alarm, "VALARM/");
        g_object_unref(alarm);
    }
    g_object_unref(component);
    return 0;
}

int writeComponent(ECalClient *client, const char *uid, const char *summary, bool task)
{
    const std::string text = task ? std::string("BEGIN:VTODO\r\nUID:") + uid + "\r\nDTSTAMP:20250101T000000Z\r\n" +
            "DUE;VALUE=DATE:20250603\r\nPRIORITY:1\r\nDESCRIPTION:Written by another program\r\n" +
            "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\n"
                                  : std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20250101T000000Z\r\n" +
            "DTSTART:20250501T120000Z\r\nDTEND:20250501T130000Z\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
    ICalComponent *component = i_cal_component_new_from_string(text.c_str());
    GError *error = nullptr;
    const bool ok = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
    if (!ok)
        std::fprintf(stderr, "eds_writer: %s\n", error ? error->message : "not written");
    g_object_unref(component);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool task = mode == "--task" || mode == "--read-task";
    const bool read = mode == "--read" || mode == "--read-task";
    if (argc != (mode == "--task" ? 4 : 3)) {
        std::fprintf(stderr, "usage: eds_writer [--task] <uid> <summary> | eds_writer --read|--read-task <uid>\n");
        return 2;
    }
    GError *error = nullptr;
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    ESource *source = registry ? e_source_registry_ref_source(registry, task ? "system-task-list" : "system-calendar") : nullptr;
    EClient *client = source
        ? e_cal_client_connect_sync(source, task ? E_CAL_CLIENT_SOURCE_TYPE_TASKS : E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1),
                                    nullptr, &error)
        : nullptr;
    if (!client) {
        std::fprintf(stderr, "eds_writer: %s\n", error ? error->message : "no system calendar");
        return 1;
    }
    char **args = argv + (mode == "--task" ? 2 : 1);
    const int result =
        read ? readComponent(E_CAL_CLIENT(client), argv[2]) : writeComponent(E_CAL_CLIENT(client), args[0], args[1], task);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
    return result;
}
