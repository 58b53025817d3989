import QtQuick
import Brisvane

// The Account tab over the window's account store; the copied feed row is the view's.
AccountPage {
    id: tab
    required property SettingsView view

    store: tab.view.identityModel
    copiedFeedKey: tab.view.copiedFeedKey
    onCopiedFeedKeyChanged: tab.view.copiedFeedKey = tab.copiedFeedKey
    onLinkActivated: url => tab.view.openLink(url)
}
