#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The text sizes (pixels) and weights every view uses, named by role. Views read them from
// here, never as numbers of their own, so one role has one size everywhere.
class Metrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int stamp MEMBER stamp CONSTANT)
    Q_PROPERTY(int caption MEMBER caption CONSTANT)
    Q_PROPERTY(int subheadline MEMBER subheadline CONSTANT)
    Q_PROPERTY(int callout MEMBER callout CONSTANT)
    Q_PROPERTY(int body MEMBER body CONSTANT)
    Q_PROPERTY(int title3 MEMBER title3 CONSTANT)
    Q_PROPERTY(int title2 MEMBER title2 CONSTANT)
    Q_PROPERTY(int heading MEMBER heading CONSTANT)
    Q_PROPERTY(int title MEMBER title CONSTANT)
    Q_PROPERTY(int display MEMBER display CONSTANT)
    Q_PROPERTY(int glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(int emphasis MEMBER emphasis CONSTANT)
    Q_PROPERTY(int strong MEMBER strong CONSTANT)

public:
    using QObject::QObject;

    static constexpr int stamp = 9; // a weather stamp's temperature
    static constexpr int caption = 10; // secondary lines, dates, counts
    static constexpr int subheadline = 11; // small labels, the Gregorian tab, week captions
    static constexpr int callout = 12; // event chips, bars, list rows
    static constexpr int body = 13; // ordinary text and controls
    static constexpr int title3 = 15; // a form's heading
    static constexpr int title2 = 17; // a sheet's or panel's heading
    static constexpr int heading = 20; // a placeholder's heading, a day number
    static constexpr int title = 22; // a surface placeholder's title
    static constexpr int display = 24; // the window's header title, a story's title
    static constexpr int glyph = 40; // a large symbol standing for a state

    static constexpr int emphasis = QFont::Medium;
    static constexpr int strong = QFont::DemiBold;
};
