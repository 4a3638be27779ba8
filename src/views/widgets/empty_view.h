#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// What a list shows when it has nothing to show: a large light-grey icon above a grey text, centred.
class EmptyView final : public QWidget
{
    Q_OBJECT
public:
    EmptyView(char16_t icon, const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QLabel *label() const { return m_text; }

private:
    QLabel *m_text;
};
