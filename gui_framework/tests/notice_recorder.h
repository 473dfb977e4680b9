// Test helper: stands between the real engine and a view's notification callback, recording each
// notification (its code, the control window it names, the view's answer) before and after the view
// handles it.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "gui_framework/html_view.h"

namespace ViewTest {

class NoticeRecorder
{
public:
    struct Notice
    {
        UINT code;
        HWND control;  // 0xB00 and 0xB02: the answer; 0xB06: the window named
        LRESULT answer;
        bool checkBefore;  // what `check` said as the notification came, before the view handled it
    };

    // From now on the view's notifications pass through the recorder.
    explicit NoticeRecorder(GuiFramework::HtmlView& view) : m_view(view)
    {
        EngineSetNotificationCallback(view.GetHwnd(), &NoticeRecorder::Proc, this);
    }
    ~NoticeRecorder()
    {
        if (m_view.GetHwnd())
            EngineSetNotificationCallback(m_view.GetHwnd(), &GuiFramework::HtmlView::NotificationProc, &m_view);
    }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<Notice> notices;
    std::function<bool()> check;

    std::vector<Notice> Of(UINT code) const
    {
        std::vector<Notice> found;
        for (const Notice& notice : notices)
        {
            if (notice.code == code)
                found.push_back(notice);
        }
        return found;
    }

private:
    static LRESULT CALLBACK Proc(UINT message, WPARAM controlId, LPARAM record, LPVOID tag)
    {
        NoticeRecorder* self = static_cast<NoticeRecorder*>(tag);
        NMHDR* header = reinterpret_cast<NMHDR*>(record);
        Notice notice = {header->code, nullptr, 0, self->check ? self->check() : false};
        const LRESULT answer = GuiFramework::HtmlView::NotificationProc(message, controlId, record, &self->m_view);
        notice.answer = answer;
        if (header->code == ENGINE_CREATE_CONTROL || header->code == ENGINE_CONTROL_CREATED)
            notice.control = reinterpret_cast<EngineCreateControlRecord*>(header)->control;
        else if (header->code == ENGINE_DESTROY_CONTROL)
            notice.control = reinterpret_cast<EngineDestroyControlRecord*>(header)->control;
        self->notices.push_back(notice);
        return answer;
    }

    GuiFramework::HtmlView& m_view;
};

}  // namespace ViewTest
