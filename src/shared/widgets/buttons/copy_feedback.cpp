#include "shared/widgets/buttons/copy_feedback.h"

#include "shared/design/motion/haptics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace orvane {

CopyFeedback::~CopyFeedback() = default; // the pending waits die with it and do nothing

void CopyFeedback::copy(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    Haptics::play(Haptics::Kind::selectionClick);
    const int mine = ++m_counter;
    if (!m_copied) {
        m_copied = true;
        emit copiedChanged();
    }
    std::erase_if(m_waits, [](const auto &t) { return !t->isActive(); });
    m_waits.push_back(singleShot(holdMs, [this, mine] {
        // A later copy keeps the check mark for its own full wait.
        if (m_counter != mine || !m_copied)
            return;
        m_copied = false;
        emit copiedChanged();
    }));
}

} // namespace orvane
