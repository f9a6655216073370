#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class TOptData;

// The splash window shown while the program starts; the same window is the About box.
class TSplashForm : public QDialog {
    Q_OBJECT
public:
    static const QString PictureFileName; // "zosplash_full.bmp" in the program folder
    static constexpr int FormWidth = 400;
    static constexpr int FormHeight = 266;

    TSplashForm(const TOptData &options, const QString &programFolder, QWidget *parent = nullptr);

    // About mode hides the "Loading ... Please Wait" line and shows the OK button.
    void setAboutMode(bool about);
    bool aboutMode() const { return m_about; }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void centreOnScreen();

    const TOptData &m_options;
    QPixmap m_picture;
    bool m_about = false;
    QLabel *m_loading = nullptr;
    QLabel *m_proxy = nullptr;
    QPushButton *m_ok = nullptr;
};
