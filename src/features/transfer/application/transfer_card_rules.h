#pragma once

// What a transfer card shows of one session: its colour, the line under the
// file name, the leading visual, the trailing action, which of the bar, the
// incoming buttons and the received-file actions appear, and where the file
// was saved. TransferCardFace gives QML the same for one row.

#include "features/transfer/application/transfer_session_list.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::transfer {

enum class TransferTone { Accent, Success, Tertiary, Danger };
enum class TransferGlyph { Ring, Check, SendArrow, ReceiveArrow };
enum class TransferTrailing { SizeTag, Dismiss, Cancel };

TransferTone transferStatusTone(TransferStatus status);
QString transferStatusLine(const TransferSessionRow &row);
// progress × 100, rounded, within 0..100.
int transferPercent(double progress);
TransferGlyph transferLeadingGlyph(const TransferSessionRow &row);
TransferTrailing transferTrailingAction(TransferStatus status);
bool transferShowsIncomingButtons(TransferStatus status);
// The bar of a session still at work; it follows the progress only while bytes move.
bool transferShowsBar(TransferStatus status);
bool transferBarIndeterminate(TransferStatus status);
// A finished reception with a saved file: open it or show it in the file manager.
bool transferShowsFileActions(const TransferSessionRow &row);
// "已保存至 下载/…" below the Downloads folder, else "已保存至 " and the whole path.
QString transferLocationHint(const QString &savedPath);

class TransferCardFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::transfer::TransferSessionRow session READ session WRITE setSession NOTIFY faceChanged FINAL)
    Q_PROPERTY(Tone tone READ tone NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY faceChanged FINAL)
    Q_PROPERTY(Glyph glyph READ glyph NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString percentText READ percentText NOTIFY faceChanged FINAL)
    Q_PROPERTY(Trailing trailing READ trailing NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool incomingButtons READ incomingButtons NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool bar READ bar NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool barIndeterminate READ barIndeterminate NOTIFY faceChanged FINAL)
    Q_PROPERTY(double barValue READ barValue NOTIFY faceChanged FINAL)
    Q_PROPERTY(bool fileActions READ fileActions NOTIFY faceChanged FINAL)
    Q_PROPERTY(QString locationHint READ locationHint NOTIFY faceChanged FINAL)

public:
    enum class Tone {
        Accent = int(TransferTone::Accent),
        Success = int(TransferTone::Success),
        Tertiary = int(TransferTone::Tertiary),
        Danger = int(TransferTone::Danger)
    };
    Q_ENUM(Tone)
    enum class Glyph {
        Ring = int(TransferGlyph::Ring),
        Check = int(TransferGlyph::Check),
        SendArrow = int(TransferGlyph::SendArrow),
        ReceiveArrow = int(TransferGlyph::ReceiveArrow)
    };
    Q_ENUM(Glyph)
    enum class Trailing {
        SizeTag = int(TransferTrailing::SizeTag),
        Dismiss = int(TransferTrailing::Dismiss),
        Cancel = int(TransferTrailing::Cancel)
    };
    Q_ENUM(Trailing)

    explicit TransferCardFace(QObject *parent = nullptr) : QObject(parent) {}

    TransferSessionRow session() const { return m_row; }
    void setSession(const TransferSessionRow &row);

    Tone tone() const { return Tone(int(transferStatusTone(m_row.status))); }
    QString statusLine() const { return transferStatusLine(m_row); }
    bool failed() const { return m_row.status == TransferStatus::Failed; }
    Glyph glyph() const { return Glyph(int(transferLeadingGlyph(m_row))); }
    QString percentText() const { return QString::number(transferPercent(m_row.progress)); }
    Trailing trailing() const { return Trailing(int(transferTrailingAction(m_row.status))); }
    QString sizeText() const;
    bool incomingButtons() const { return transferShowsIncomingButtons(m_row.status); }
    bool bar() const { return transferShowsBar(m_row.status); }
    bool barIndeterminate() const { return transferBarIndeterminate(m_row.status); }
    double barValue() const { return m_row.progress; }
    bool fileActions() const { return transferShowsFileActions(m_row); }
    QString locationHint() const { return transferLocationHint(m_row.localFilePath); }

signals:
    void faceChanged();

private:
    TransferSessionRow m_row;
};

} // namespace orvane::transfer
