#pragma once

// A screen stack as the application builds it, for dialog and bar tests: the look, the language, the
// settings and project managers, the product screen manager in the panel's 1280 x 480 window with
// both bars, and a plain screen (a hard black-white edge in its view) that records the events it gets
// and sets the bars when shown.

#include "AbstractBar.h"
#include "AbstractCantoraScreenController.h"
#include "AbstractScreenWidget.h"
#include "CantoraScreenManager.h"
#include "CantoraTranslateManager.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetMessage.h"
#include "EmbeddedButton.h"
#include "LanguageResources.h"
#include "LookTestSupport.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "ThemeManager.h"
#include "TranslateManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVariantList>

namespace CantoraTest {

// Black left half, white right half: a hard edge at x = 640 that the blur must soften.
class EdgeScreenWidget : public AbstractScreenWidget
{
public:
    bool topBar = true;
    bool bottomBar = true;
    void onActivated() override
    {
        if (ScreenManager* screens = ScreenManager::Instance()) {
            screens->setTopBarVisible(topBar);
            screens->setBottomBarVisible(bottomBar);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
    }
};

class EdgeScreenController : public AbstractCantoraScreenController
{
public:
    EdgeScreenController()
        : m_view(new EdgeScreenWidget)
    {
        initWheelNavigation();
    }
    ~EdgeScreenController() override { delete m_view; }
    AbstractScreenWidget* widget() const override { return m_view; }
    void onEvent(const QVariantList& event) override { events << event; }
    EdgeScreenWidget* view() const { return m_view; }
    QList<QVariantList> events;

private:
    EdgeScreenWidget* m_view;
};

// A bar of one plain colour.
class TestBar : public AbstractBar
{
public:
    TestBar(const QColor& colour, int height)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setFixedHeight(height);
    }
};

// All a message dialog tells the user and its opener: the text, the button (a
// `DialogWidgetMessage::Button`, told by the palette the factory gives it; -1 for any other), the
// countdown left and the owner that takes it down with itself.
struct MessageLook
{
    QString text;
    int button = DialogWidgetMessage::None;
    int seconds = 0;
    const QObject* parent = nullptr;

    bool operator==(const MessageLook& other) const
    {
        return text == other.text && button == other.button && seconds == other.seconds
            && parent == other.parent;
    }

    static MessageLook of(const DialogControllerMessage* message)
    {
        MessageLook look { message->content()->messageLabel()->text(), DialogWidgetMessage::None,
            message->remainingSeconds(), message->parent() };
        if (const EmbeddedButton* button = message->content()->button()) {
            const ThemeManager* themes = ThemeManager::ConstInstance();
            const AbstractPalette* palette = button->palette();
            look.button = palette == themes->palette(QStringLiteral("buttonGreen"))
                ? DialogWidgetMessage::Validate
                : palette == themes->palette(QStringLiteral("buttonRed")) ? DialogWidgetMessage::Cancel
                                                                          : -1;
        }
        return look;
    }
};

inline char* toString(const MessageLook& look)
{
    const QString parent = look.parent ? QStringLiteral("%1 %2")
                                             .arg(QString::fromLatin1(look.parent->metaObject()->className()))
                                             .arg(quintptr(look.parent), 0, 16)
                                       : QStringLiteral("no parent");
    return QTest::toString(QStringLiteral("\"%1\", button %2, %3 s, %4")
                               .arg(look.text)
                               .arg(look.button)
                               .arg(look.seconds)
                               .arg(parent));
}

class DialogTestSupport
{
public:
    // Everything below the screen manager, in the application's order (fonts and theme included).
    static void initManagers(const QString& language = QStringLiteral("English"))
    {
        LookTestSupport::installTheme();
        LookTestSupport::initPersistence();
        cantoraInitLanguageResources();
        if (!TranslateManager::ConstInstance())
            CantoraTranslateManager::Initialize(nullptr);
        TranslateManager::Instance()->setLanguage(language, false);
        if (!SettingsManager::ConstInstance())
            SettingsManager::Initialize(nullptr);
        LookTestSupport::initLook();
        if (!ProjectManager::ConstInstance())
            ProjectManager::Initialize(nullptr);
    }

    // The screen manager in the panel's window with both bars (test bars when none are given) and a
    // test screen at the root.
    static EdgeScreenController* initScreens(AbstractBar* top = nullptr, AbstractBar* bottom = nullptr)
    {
        CantoraScreenManager::Initialize(
            top ? top : new TestBar(Qt::red, 60), bottom ? bottom : new TestBar(Qt::blue, 40), nullptr);
        ScreenManager* screens = ScreenManager::Instance();
        screens->setFixedSize(1280, 480);
        auto* screen = new EdgeScreenController;
        screens->setRootController(screen);
        screens->show();
        return screen;
    }

    static void deinitScreens()
    {
        if (CantoraScreenManager::Instance())
            CantoraScreenManager::Deinitialize();
        // Removed controllers go through the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void deinitManagers()
    {
        deinitScreens();
        if (ProjectManager::ConstInstance())
            ProjectManager::Deinitialize();
        LookTestSupport::deinitLook();
        if (SettingsManager::ConstInstance())
            SettingsManager::Deinitialize();
        if (TranslateManager::ConstInstance())
            CantoraTranslateManager::Deinitialize();
    }
};

} // namespace CantoraTest
