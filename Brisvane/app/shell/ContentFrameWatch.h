#pragma once

#include <QObject>
#include <atomic>

class QQuickWindow;

namespace brisvane {

// Tells once when a window has drawn its first frame with its content: the first frame
// synchronised after the content was ready, on whichever thread the window renders.
class ContentFrameWatch : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the window, as its child.
    explicit ContentFrameWatch(QQuickWindow &window);

    // The content is ready: the next frame synchronised shows it, and one is asked for.
    void contentReady();

Q_SIGNALS:
    // On the watch's own thread, after the frame was swapped.
    void drawn();

private:
    QQuickWindow *m_window;
    enum State { waiting, ready, synchronised, swapped };
    std::atomic<int> m_state{waiting};
};

} // namespace brisvane
