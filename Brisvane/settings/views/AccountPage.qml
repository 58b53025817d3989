pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Brisvane

// The account: signed out, the branded sign-in button with the sign-in's progress and error;
// signed in, who it is, the profile link, sign-out, the last synchronisation and the personal
// feeds. Everything comes from the account store; only the copied row is the owner's.
ScrollView {
    id: page
    required property CalendarIdentityStore store
    // What the settings view keeps of the row copied last.
    property string copiedFeedKey
    signal linkActivated(url url)

    readonly property AccountTabModel tabModel: AccountTabModel {
        store: page.store
        copiedFeedKey: page.copiedFeedKey
        onCopiedFeedKeyChanged: page.copiedFeedKey = page.tabModel.copiedFeedKey
    }

    // The tab it is, as the frame names it.
    readonly property string title: "Account"

    objectName: "accountTab"
    contentWidth: availableWidth

    Column {
        x: 22
        width: page.availableWidth - 44
        spacing: 16
        bottomPadding: 22

        SettingsSection {
            objectName: "accountSection"
            width: parent.width
            title: ""

            Button {
                objectName: "calendar-account-signin"
                width: parent.width
                visible: !page.tabModel.signedIn
                flat: true
                padding: 0
                background: null
                contentItem: QuorlenLoginBrand {}
                Accessible.name: "Sign in with Quorlen"
                onClicked: page.tabModel.signIn()
            }
            Button {
                objectName: "calendar-account-cancel-signin"
                visible: page.tabModel.showsProgress && !page.tabModel.signedIn
                text: "Cancel sign-in"
                onClicked: page.tabModel.cancelSignIn()
            }
            BusyIndicator {
                objectName: "signInProgress"
                visible: page.tabModel.showsProgress
                running: page.tabModel.showsProgress
                width: 24
                height: 24
            }

            Text {
                objectName: "calendar-account-user"
                visible: page.tabModel.signedIn
                text: page.tabModel.accountLabel
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: page.palette.windowText
            }
            Text {
                objectName: "signedInVia"
                visible: page.tabModel.signedIn
                text: "Signed in via"
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: page.palette.placeholderText
            }
            Button {
                objectName: "manageAccountLink"
                width: parent.width
                visible: page.tabModel.signedIn
                flat: true
                padding: 0
                background: null
                contentItem: QuorlenLoginBrand {}
                Accessible.role: Accessible.Link
                Accessible.name: "Manage Quorlen account"
                onClicked: page.linkActivated(page.tabModel.profilePage)
            }
            Button {
                objectName: "calendar-account-signout"
                visible: page.tabModel.signedIn
                text: "Sign out"
                onClicked: page.tabModel.signOut()
            }
            Text {
                objectName: "lastSynced"
                visible: page.tabModel.signedIn && page.tabModel.lastSyncedText.length > 0
                text: page.tabModel.lastSyncedText
                textFormat: Text.PlainText
                font.pixelSize: Metrics.caption
                color: page.palette.placeholderText
            }
            // A failed sign-in under the sign-in button; signed in, a failed synchronisation
            // or a sign-out that kept the session.
            Text {
                objectName: "accountError"
                visible: page.tabModel.errorText.length > 0
                width: parent.width
                wrapMode: Text.WordWrap
                text: page.tabModel.errorText
                textFormat: Text.PlainText
                font.pixelSize: Metrics.body
                color: "orange"
            }
        }

        SettingsSection {
            objectName: "feedsSection"
            visible: page.tabModel.hasFeeds
            width: parent.width
            title: "Personal Calendar Feeds (.ics)"
            Repeater {
                model: page.tabModel.feedRows
                delegate: FeedCopyRow {
                    id: feedRow
                    required property var modelData
                    objectName: "feedRow." + feedRow.modelData.key
                    width: parent ? parent.width : 0
                    feed: feedRow.modelData
                    onCopyRequested: page.tabModel.copy(feedRow.modelData.key)
                }
            }
        }
    }
}
