#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A field in an outlined box whose label sits on the box's top edge, where it stays while the field holds text
// (a placeholder would vanish). The editor (a QLineEdit or a QPlainTextEdit) loses its own frame and background;
// the outline turns to the accent colour while it has the focus. The label names the editor for assistive
// technologies.
class OutlinedField final : public QWidget
{
    Q_OBJECT
public:
    OutlinedField(const QString &label, QWidget *editor, QWidget *parent = nullptr);

    QWidget *editor() const { return m_editor; }
    QLabel *label() const { return m_label; }
    // The corners of the outline (4 by default).
    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_editor;
    QLabel *m_label;
    qreal m_radius = 4;
};
