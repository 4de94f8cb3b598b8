#pragma once

#include "features/bot_config/domain/bot_scope_vocabulary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::botconfig {

// One segment of the duty sheet's option trays.
class DutySheetOption {
    Q_GADGET
    QML_VALUE_TYPE(dutySheetOption)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString wire MEMBER wire FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString key, wire, label;
    bool selected = false;
    bool operator==(const DutySheetOption &) const = default;
};

// The configuration sheet of one duty, owned by the page that opens it (the
// bot detail page, the create page). open() starts it from the page's
// configurations; confirm() checks the rules and, when they pass, hands the
// page a copy of its configurations in which only this duty's is replaced.
class BotDutyConfigSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the page that opens the sheet")
    Q_PROPERTY(QString duty READ dutyWire NOTIFY openedChanged FINAL)
    // "<duty label>标准".
    Q_PROPERTY(QString title READ title NOTIFY openedChanged FINAL)
    Q_PROPERTY(bool turningOn READ turningOn NOTIFY openedChanged FINAL)
    // "确定并开启" while switching the duty on, else "保存标准".
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY openedChanged FINAL)
    Q_PROPERTY(QString rulesLabel READ rulesLabel NOTIFY openedChanged FINAL)
    Q_PROPERTY(QString rulesHint READ rulesHint NOTIFY openedChanged FINAL)
    Q_PROPERTY(QStringList presetTitles READ presetTitles NOTIFY openedChanged FINAL)
    // The option trays of this duty, in the sheet's order: each a label and its segments.
    Q_PROPERTY(QStringList optionLabels READ optionLabels NOTIFY openedChanged FINAL)
    Q_PROPERTY(QList<orvane::botconfig::DutySheetOption> firstOptions READ firstOptions NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QList<orvane::botconfig::DutySheetOption> secondOptions READ secondOptions NOTIFY choicesChanged FINAL)
    // The two trays' options as the segmented tray's items ({key, label, selected, value: wire}).
    Q_PROPERTY(QVariantList firstTray READ firstTray NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QVariantList secondTray READ secondTray NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QString rules READ rules NOTIFY rulesChanged FINAL)
    Q_PROPERTY(QString rulesError READ rulesError NOTIFY rulesErrorChanged FINAL)

public:
    explicit BotDutyConfigSheetController(QObject *parent = nullptr);

    // Starts the sheet for `duty` over the page's configurations; an absent
    // configuration counts as its default.
    void open(BotDuty duty, const BotDutyConfigs &configs, bool turningOn);
    BotDuty duty() const { return m_duty; }

    QString dutyWire() const;
    QString title() const;
    bool turningOn() const { return m_turningOn; }
    QString confirmLabel() const;
    QString rulesLabel() const { return dutyRulesLabel(m_duty); }
    QString rulesHint() const { return dutyRulesHint(m_duty); }
    QStringList presetTitles() const;
    QStringList optionLabels() const;
    QList<DutySheetOption> firstOptions() const;
    QList<DutySheetOption> secondOptions() const;
    QVariantList firstTray() const { return trayItems(firstOptions()); }
    QVariantList secondTray() const { return trayItems(secondOptions()); }
    static QVariantList trayItems(const QList<DutySheetOption> &options);
    QString rules() const { return m_choices.rules; }
    QString rulesError() const { return m_rulesError; }
    const DutySheetChoices &choices() const { return m_choices; }

    // A tap on a segment of the first or second tray.
    Q_INVOKABLE void choose(int tray, const QString &wire);
    // An edit of the rules field (at most 1000 characters); clears a shown error.
    Q_INVOKABLE void setRules(const QString &text);
    // A quick template: its rules replace the field's text.
    Q_INVOKABLE void applyPreset(int index);
    // "确定并开启" / "保存标准": true when the sheet may close (`confirmed`
    // has then handed the configurations over); false with the rules error.
    Q_INVOKABLE bool confirm();

signals:
    void openedChanged();
    void choicesChanged();
    void rulesChanged();
    void rulesErrorChanged();
    // A template replaced the rules: the field takes the text, caret at its end.
    void rulesReplaced(const QString &text);
    void confirmed(orvane::bots::BotDuty duty, const orvane::bots::BotDutyConfigs &configs);

private:
    void setRulesError(const QString &text);

    BotDuty m_duty = BotDuty::discussionRecap;
    BotDutyConfigs m_configs;
    bool m_turningOn = false;
    DutySheetChoices m_choices;
    QString m_rulesError;
};

} // namespace orvane::botconfig
