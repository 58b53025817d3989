// Forced into every source of the tests' programs (through their precompiled header, or with
// -include without one), after <QTest>: QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN
// register the class with the program's one main (TestMain.cpp) instead of defining main, so
// that a folder's tests share one program and the first argument picks the class. The class
// runs as Qt's own main would run it: initMain(), the application, the main source path.
#pragma once

#include <QTest>

#include <memory>

QT_BEGIN_NAMESPACE
class QCoreApplication;
QT_END_NAMESPACE

namespace brisvane::test {

// The application each macro makes: QTEST_MAIN's depends on the Qt modules the test links.
enum class Application { Main, Core, None };

// What QTEST_MAIN makes of a class, by the Qt modules its own test links (the program links
// those of all its tests): a table CMake writes for each program, ended by a null name.
enum class MainApplication { Widgets, Gui, Core };
struct MainApplicationOf
{
    const char *className;
    MainApplication application;
};
extern const MainApplicationOf mainApplications[];

using RunClass = int (*)(int argc, char *argv[]);

std::unique_ptr<QCoreApplication> makeApplication(const char *className, Application kind, int &argc, char *argv[]);

struct Registration
{
    Registration(const char *className, const char *file, RunClass run);
};

} // namespace brisvane::test

#define BRISVANE_TEST_CLASS(TestObject, kind)                                                                         \
    static int brisvaneRun##TestObject(int argc, char *argv[])                                                        \
    {                                                                                                                 \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                            \
        const auto app = brisvane::test::makeApplication(#TestObject, brisvane::test::Application::kind, argc, argv); \
        TestObject tc;                                                                                                \
        QTest::setMainSourcePath(__FILE__);                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                         \
    }                                                                                                                 \
    static const brisvane::test::Registration brisvaneRegistration##TestObject(#TestObject, __FILE__, brisvaneRun##TestObject);

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) BRISVANE_TEST_CLASS(TestObject, Main)
#define QTEST_GUILESS_MAIN(TestObject) BRISVANE_TEST_CLASS(TestObject, Core)
#define QTEST_APPLESS_MAIN(TestObject) BRISVANE_TEST_CLASS(TestObject, None)
