#pragma once

#include <QCoroTask>
#include <QPixmap>
#include <QWidget>

#include <chrono>

class QSequentialAnimationGroup;

// The logo, scaled about its centre; it keeps room around it for its largest scale.
class PulsingPicture final : public QWidget
{
    Q_OBJECT
public:
    PulsingPicture(const QPixmap &picture, int height, double largestScale, QWidget *parent = nullptr);
    void setScale(double scale);
    double scale() const { return m_scale; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    int m_height;
    double m_largestScale;
    double m_scale = 1.0;
};

// The first page: the pulsing logo on indigo for a few seconds, then the frame when a token is stored, the
// sign-in screen otherwise, in place of the whole stack.
class SplashScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // How long the splash waits before reading the token (4 seconds unless a test shortens it).
    static void setDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds delay();

    double logoScale() const;

private:
    QCoro::Task<void> loadUserInfo();

    PulsingPicture *m_logo;
    QSequentialAnimationGroup *m_animationController;
};
