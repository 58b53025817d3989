// Another program on the desktop: puts one event into the system calendar through libecal.
//   eds_writer <uid> <summary>
#include <libecal/libecal.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: eds_writer <uid> <summary>\n");
        return 2;
    }
    GError *error = nullptr;
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    ESource *source = registry ? e_source_registry_ref_source(registry, "system-calendar") : nullptr;
    EClient *client =
        source ? e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &error) : nullptr;
    if (!client) {
        std::fprintf(stderr, "eds_writer: %s\n", error ? error->message : "no system calendar");
        return 1;
    }
    const std::string text = std::string("BEGIN:VEVENT\r\nUID:") + argv[1] + "\r\nDTSTAMP:20250101T000000Z\r\n" +
        "DTSTART:20250501T120000Z\r\nDTEND:20250501T130000Z\r\nSUMMARY:" + argv[2] + "\r\nEND:VEVENT\r\n";
    ICalComponent *component = i_cal_component_new_from_string(text.c_str());
    const bool ok =
        e_cal_client_create_object_sync(E_CAL_CLIENT(client), component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
    if (!ok)
        std::fprintf(stderr, "eds_writer: %s\n", error ? error->message : "not written");
    g_object_unref(component);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
    return ok ? 0 : 1;
}
