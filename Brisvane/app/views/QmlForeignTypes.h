/*
 * Registers the application's model classes with the QML type system under their plain names, so
 * QML can use them as property types but cannot create them. Each struct is an empty carrier for
 * the macros: QML_FOREIGN points the registration at the model class, QML_NAMED_ELEMENT gives the
 * QML name, and the QML_UNCREATABLE text is the error a QML file gets when it tries to make one.
 * The headers are included because the registration needs the complete classes.
 */
#pragma once

#include "account/CalendarIdentityStore.h"
#include "app/shell/BrisvaneApplication.h"
#include "app/shell/BrisvaneRootModel.h"
#include "app/shell/CalendarAppearance.h"
#include "app/shell/CalendarStoreChoice.h"
#include "app/shell/CreationFlow.h"
#include "app/shell/LoreOverlay.h"
#include "app/shell/SettingsView.h"
#include "app/shell/WindowSettings.h"
#include "calendars/BrisvaneModel.h"
#include "calendars/EventSearchController.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/workspace/Workspace.h"
#include "preferences/BrisvaneBackgroundModel.h"
#include "preferences/YearCountModel.h"
#include "stories/CalendarLoreClock.h"
#include "weather/model/BrisvaneAmbientModel.h"

#include <QtQml/qqmlregistration.h>

// The window's models live in libraries without QML; these names let the views and qmllint
// see their properties. The application builds them all, QML never does.

struct ForeignBrisvaneApplication
{
    // Needed for moc to see the macros below; the struct's own name does not appear in QML.
    Q_GADGET
    QML_FOREIGN(brisvane::BrisvaneApplication)
    QML_NAMED_ELEMENT(BrisvaneApplication)
    QML_UNCREATABLE("The application opens its windows.")
};

// The root that RootViewBindings takes, and through which it reaches the calendar model and the
// creation flow registered below.
struct ForeignBrisvaneRootModel
{
    Q_GADGET
    QML_FOREIGN(brisvane::BrisvaneRootModel)
    QML_NAMED_ELEMENT(BrisvaneRootModel)
    QML_UNCREATABLE("Each window's root is built by the application.")
};

struct ForeignCalendarStoreChoice
{
    Q_GADGET
    QML_FOREIGN(brisvane::CalendarStoreChoice)
    QML_NAMED_ELEMENT(CalendarStoreChoice)
    QML_UNCREATABLE("The application decides its calendar store.")
};

// Its startupLoaded flag is what RootViewBindings waits for before it declares the window's
// content ready.
struct ForeignBrisvaneModel
{
    Q_GADGET
    QML_FOREIGN(brisvane::BrisvaneModel)
    QML_NAMED_ELEMENT(BrisvaneModel)
    QML_UNCREATABLE("The calendar model belongs to the window's root.")
};

// QML reads and writes the stored settings through this type, except parsedWeekStart, which has no
// setter and changes along with weekStart.
struct ForeignWindowSettings
{
    Q_GADGET
    QML_FOREIGN(brisvane::WindowSettings)
    QML_NAMED_ELEMENT(WindowSettings)
    QML_UNCREATABLE("The settings belong to the window's root.")
};

// LoreHoverImage takes an object of this type as its story, so the name lets QML hand one over
// with its type known.
struct ForeignLoreOverlay
{
    Q_GADGET
    QML_FOREIGN(brisvane::LoreOverlay)
    QML_NAMED_ELEMENT(LoreOverlay)
    QML_UNCREATABLE("The story overlay belongs to the window's root.")
};

// Carries the reminder draft that RootViewBindings passes to and from the reminder form.
struct ForeignCreationFlow
{
    Q_GADGET
    QML_FOREIGN(brisvane::CreationFlow)
    QML_NAMED_ELEMENT(CreationFlow)
    QML_UNCREATABLE("The creation flow belongs to the window's root.")
};

struct ForeignWorkspace
{
    Q_GADGET
    QML_FOREIGN(brisvane::Workspace)
    QML_NAMED_ELEMENT(Workspace)
    QML_UNCREATABLE("A workspace is given by the application or a test.")
};

struct ForeignSettingsView
{
    Q_GADGET
    QML_FOREIGN(brisvane::SettingsView)
    QML_NAMED_ELEMENT(SettingsView)
    QML_UNCREATABLE("The settings view belongs to its panel.")
};

struct ForeignCalendarAppearance
{
    Q_GADGET
    QML_FOREIGN(brisvane::CalendarAppearance)
    QML_NAMED_ELEMENT(CalendarAppearance)
    QML_UNCREATABLE("The appearance holder is the application's.")
};

struct ForeignYearCountModel
{
    Q_GADGET
    QML_FOREIGN(brisvane::YearCountModel)
    QML_NAMED_ELEMENT(YearCountModel)
    QML_UNCREATABLE("The year count belongs to the window's root.")
};

struct ForeignBrisvaneBackgroundModel
{
    Q_GADGET
    QML_FOREIGN(brisvane::BrisvaneBackgroundModel)
    QML_NAMED_ELEMENT(BrisvaneBackgroundModel)
    QML_UNCREATABLE("The sky settings belong to the window's root.")
};

struct ForeignEventSearchController
{
    Q_GADGET
    QML_FOREIGN(brisvane::EventSearchController)
    QML_NAMED_ELEMENT(EventSearchController)
    QML_UNCREATABLE("The event search belongs to the calendar model.")
};

struct ForeignBrisvaneAmbientModel
{
    Q_GADGET
    QML_FOREIGN(brisvane::BrisvaneAmbientModel)
    QML_NAMED_ELEMENT(BrisvaneAmbientModel)
    QML_UNCREATABLE("The weather model belongs to the window's weather.")
};

struct ForeignCalendarIdentityStore
{
    Q_GADGET
    QML_FOREIGN(brisvane::CalendarIdentityStore)
    QML_NAMED_ELEMENT(CalendarIdentityStore)
    QML_UNCREATABLE("The account store is the application's.")
};

// The stories' timing and sound: the system's unless a test hands in its own.
struct ForeignCalendarLoreClock
{
    Q_GADGET
    QML_FOREIGN(brisvane::CalendarLoreClock)
    QML_NAMED_ELEMENT(CalendarLoreClock)
    QML_UNCREATABLE("A clock is given by a test.")
};

// As with the clock, a QML test cannot write this element itself; the object has to come from C++.
struct ForeignAudioPlayer
{
    Q_GADGET
    QML_FOREIGN(brisvane::AudioPlayer)
    QML_NAMED_ELEMENT(AudioPlayer)
    QML_UNCREATABLE("A player is given by a test.")
};
