// The main of a folder's test program: the first argument names the test class to run; the
// rest go to Qt Test as they would to the class's own program. Without a known class it lists
// the classes and fails.

#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace brisvane::test {

namespace {

struct TestClass
{
    const char *name;
    const char *file;
    RunClass run;
};

std::vector<TestClass> &testClasses()
{
    static std::vector<TestClass> classes;
    return classes;
}

MainApplication mainApplicationOf(const char *className)
{
    for (const MainApplicationOf *entry = mainApplications; entry->className; ++entry) {
        if (std::strcmp(entry->className, className) == 0)
            return entry->application;
    }
    std::fprintf(stderr, "%s: no application kind recorded for this class\n", className);
    std::abort();
}

} // namespace

Registration::Registration(const char *className, const char *file, RunClass run)
{
    testClasses().push_back({className, file, run});
}

std::unique_ptr<QCoreApplication> makeApplication(const char *className, Application kind, int &argc, char *argv[])
{
    if (kind == Application::None)
        return nullptr;
    const MainApplication main = kind == Application::Core ? MainApplication::Core : mainApplicationOf(className);
    std::unique_ptr<QCoreApplication> app;
    if (main == MainApplication::Widgets) {
#ifdef QT_WIDGETS_LIB
        app = std::make_unique<QApplication>(argc, argv);
#ifdef QT_KEYPAD_NAVIGATION
        QApplication::setNavigationMode(Qt::NavigationModeNone);
#endif
#endif
    } else if (main == MainApplication::Gui) {
#ifdef QT_GUI_LIB
        app = std::make_unique<QGuiApplication>(argc, argv);
#endif
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (!app) {
        std::fprintf(stderr, "%s: the program does not link the Qt module its application needs\n", className);
        std::abort();
    }
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    return app;
}

} // namespace brisvane::test

int main(int argc, char *argv[])
{
    using brisvane::test::testClasses;
    const brisvane::test::TestClass *chosen = nullptr;
    for (const auto &testClass : testClasses()) {
        if (argc > 1 && std::strcmp(argv[1], testClass.name) == 0)
            chosen = &testClass;
    }
    if (!chosen) {
        std::fprintf(stderr, "usage: %s <class> [Qt Test arguments]\nclasses:\n", argv[0]);
        for (const auto &testClass : testClasses())
            std::fprintf(stderr, "  %s\n", testClass.name);
        return 2;
    }
    // CTest names the test (two tests may run one class in different zones); run by hand, the
    // test is named after its source file.
    const char *testName = std::getenv("BRISVANE_TEST_NAME");
    const std::string fileName = std::filesystem::path(chosen->file).stem().string();
    brisvane::test::useTestHome(testName && *testName ? testName : fileName.c_str());
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    argv[argc] = nullptr;
    return chosen->run(argc, argv);
}
