#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A text field under a label that stays while the field holds text (a placeholder would vanish). Outlined, the
// label sits on the top edge of a box drawn around the field; filled, it sits inside a rounded grey box without
// a border line, above the text. The editor (a QLineEdit or a QPlainTextEdit) loses its own frame and background;
// the outline, or the label of a filled box, turns to the accent colour while it has the focus. The label names
// the editor for assistive technologies.
class OutlinedField final : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Outlined, Filled };

    OutlinedField(const QString &label, QWidget *editor, QWidget *parent = nullptr, Look look = Look::Outlined,
                  int radius = 4);

    QWidget *editor() const { return m_editor; }
    QLabel *label() const { return m_label; }
    // Changes the label, and the editor's accessible name with it.
    void setLabel(const QString &label);
    // The corners of the box.
    void setRadius(int radius);
    int radius() const { return m_radius; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintLabel();

    QWidget *m_editor;
    QLabel *m_label;
    Look m_look;
    int m_radius;
};
