#pragma once
#include "screens/QXPObjectButton.h"

class QXModelObjectButtonFacebook;
class QXModelObjectButtonUrl;

// Opens its "URL" through the platform services (a no-op on the desktop); no menu action.
class QXPObjectButtonUrl : public QXPObjectButton {
public:
    void setModel(QXModelObjectButton* model) override;
    void activate() override;
    QXModelObjectButtonUrl* urlModel() const { return m_urlModel; }

private:
    QXModelObjectButtonUrl* m_urlModel = nullptr;
};

// Opens a social page from "Facebook ID" and "Facebook URL"; no menu action.
class QXPObjectButtonFacebook : public QXPObjectButton {
public:
    void setModel(QXModelObjectButton* model) override;
    void activate() override;

private:
    QXModelObjectButtonFacebook* m_facebookModel = nullptr;
};

// On or off, flipped by each press: off sends action 12, on action 11 to the input
// controller's subscribers. The state is kept across screen rebuilds in QXPSwitchStates.
// No menu action; the images do not change with the state.
class QXPObjectButtonSwitch : public QXPObjectButton {
public:
    void setModel(QXModelObjectButton* model) override;
    void selected() override;
    void unselected() override;
    void activate() override {}
    bool isOn() const { return m_on; }
    static void storeSwitchState(QXModel* model, bool on);

private:
    bool m_on = true;
};
