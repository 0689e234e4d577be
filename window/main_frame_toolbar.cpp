#include "window/main_frame.h"

#include "engine/settings/kept_settings.h"
#include "window/gtk/accessibility.h"
#include "window/ids.h"
#include "window/images.h"
#include "window/gtk/toolbar_fit.h"
#include "window/gtk/toolbar_rows.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace
{

// The sizes below were chosen for narrower native controls: under GTK a
// 50 pixel choice shows an ellipsis instead of "MPG". A control gets its
// given size or what it needs to show its longest entry, whichever is more.
// The slider gets what a 1024 pixel screen leaves it: at 108 pixels its 30
// steps are still more than 3 pixels apart and its value stays readable
// above it.
void GrowToFit(wxWindow* control)
{
    const wxSize given = control->GetSize();
    const wxSize best = control->GetBestSize();
    const wxSize size(std::max(given.x, best.x), std::max(given.y, best.y));
    control->SetMinSize(size);
    control->SetSize(size);
}

const int QUALITY_SLIDER_WIDTH = 108;

const char* const PAUSE_LABEL = wxTRANSLATE("Pause");
const char* const PAUSE_TIP = wxTRANSLATE("Hold the conversion run");
const char* const CONTINUE_LABEL = wxTRANSLATE("Continue");
const char* const CONTINUE_TIP = wxTRANSLATE("Go on with the conversion run");

// The log keeps at least this much room under the tool bar, a few lines.
const int MIN_LOG_HEIGHT = 60;

} // namespace

void MyFrame::BuildToolBar()
{
    m_toolBar = CreateToolBar(wxTB_FLAT | wxTB_DOCKABLE | wxTB_TEXT | wxTB_HORIZONTAL, ID_ToolBar,
                              "toolbar");
    UseCompactToolBarStyle(m_toolBar);

    // Drawn from SVG for the screen's scale, so they stay sharp at 2x.
    const wxBitmapBundle loadVideo = ResourceImage("IDB_LOAD_VIDEO");
    const wxBitmapBundle loadFolder = ResourceImage("IDB_LOAD_FOLDER");
    const wxBitmapBundle convert = ResourceImage("IDB_CONVERT");
    const wxBitmapBundle stop = ResourceImage("IDB_STOP");
    const wxBitmapBundle pause = ResourceImage("IDB_PAUSE");

    m_toolBar->SetToolBitmapSize(TOOL_IMAGE_SIZE);
    m_toolBar->AddTool(ID_SelectFile, _("Select file"), loadVideo,
                       _("Select one file to convert"));
    m_toolBar->AddTool(ID_SelectExtension, _("Select extension"), loadFolder,
                       _("Select the file extension to convert in a given folder"));
    m_toolBar->AddTool(ID_Convert, _("Convert selection"), convert,
                       _("Convert the selected file(s)"));
    // Only a run under way can be stopped.
    m_toolBar->AddTool(ID_Stop, _("Stop"), stop, _("Stop the conversion run"));
    m_toolBar->EnableTool(ID_Stop, false);
    m_toolBar->AddTool(ID_Pause, wxGetTranslation(PAUSE_LABEL), pause,
                       wxGetTranslation(PAUSE_TIP));
    m_toolBar->EnableTool(ID_Pause, false);
    WrapToolLabels(m_toolBar);
    ReserveToolLabelWidth(m_toolBar, ID_Pause, wxGetTranslation(CONTINUE_LABEL));
    m_toolBar->AddSeparator();

    m_outputLabel = new wxStaticText(m_toolBar, ID_OutputLabel, _(" Output "),
                                     wxDefaultPosition, wxDefaultSize, 0);
    m_formatChoice = new wxChoice(m_toolBar, ID_OutputFormat, wxDefaultPosition,
                                  wxSize(50, 40), m_formatCount, m_formats, 0);
    m_formatChoice->SetSelection(0);
    GrowToFit(m_formatChoice);
    m_toolBar->AddControl(m_outputLabel);
    m_toolBar->AddControl(m_formatChoice);
    m_toolBar->AddSeparator();

    m_sizeLabel = new wxStaticText(m_toolBar, ID_SizeLabel, _(" Frame size "),
                                   wxDefaultPosition, wxDefaultSize, 0);
    m_sizeChoice = new wxChoice(m_toolBar, ID_FrameSize, wxDefaultPosition,
                                wxSize(40, 40), 4, m_sizeChoices, 0);
    m_sizeChoice->SetSelection(0);
    GrowToFit(m_sizeChoice);
    m_toolBar->AddControl(m_sizeLabel);
    m_toolBar->AddControl(m_sizeChoice);
    m_toolBar->AddSeparator();

    m_deleteChoice = new wxChoice(m_toolBar, ID_DeleteInput, wxDefaultPosition,
                                  wxSize(130, 40), 2, m_deleteChoices, 0);
    m_deleteChoice->SetSelection(0);
    GrowToFit(m_deleteChoice);
    m_toolBar->AddControl(m_deleteChoice);
    m_toolBar->AddSeparator();

    m_qualityLabel = new wxStaticText(m_toolBar, ID_QualityLabel, _(" Quality "),
                                      wxDefaultPosition, wxDefaultSize, 0);
    m_qualitySlider = new wxSlider(m_toolBar, ID_Quality, 4, 2, 31,
                                   wxDefaultPosition, wxSize(QUALITY_SLIDER_WIDTH, 40),
                                   wxSL_HORIZONTAL | wxSL_AUTOTICKS |
                                   wxSL_LABELS | wxSL_TOP);
    // GTK draws no marks for the ticks style alone; it needs their spacing.
    m_qualitySlider->SetTickFreq(1);
    GrowToFit(m_qualitySlider);
    // WAV, YUV and GIF are written the same at any quality.
    const wxString qualityTip = _("2 is the best, 31 the smallest; all formats but WAV, YUV, GIF");
    m_qualityLabel->SetToolTip(qualityTip);
    m_qualitySlider->SetToolTip(qualityTip);
    m_toolBar->AddControl(m_qualityLabel);
    m_toolBar->AddControl(m_qualitySlider);
    m_toolBar->AddSeparator();

    // A screen reader names each setting by its label; the delete choice
    // has none and is named for what it decides.
    SetAccessibleName(m_formatChoice, _("Output"));
    SetLabelledBy(m_formatChoice, m_outputLabel);
    SetAccessibleName(m_sizeChoice, _("Frame size"));
    SetLabelledBy(m_sizeChoice, m_sizeLabel);
    SetAccessibleName(m_deleteChoice, _("Input files after conversion"));
    SetAccessibleName(m_qualitySlider, _("Quality"));
    SetLabelledBy(m_qualitySlider, m_qualityLabel);
    for ( int id : { ID_SelectFile, ID_SelectExtension, ID_Convert, ID_Stop, ID_Pause } )
        SetToolAccessibleName(m_toolBar, id, m_toolBar->FindById(id)->GetLabel());

    m_toolBar->Realize();
    AllowToolBarRows(m_toolBar);

    // Every setting must be readable without hunting through an overflow
    // menu: the window opens wide enough for the whole bar on one row
    // where the screen has room, and below that width the settings go on
    // further rows. Narrower than the widest group it cannot be made.
    const wxSize frame = GetSize();
    const wxSize client = GetClientSize();
    const int sides = frame.x - client.x;
    const int oneRowHeight = m_toolBar->GetBestSize().y;
    FlowToolBarRows(m_toolBar, NarrowestRowWidth(m_toolBar));
    const int narrowHeight = m_toolBar->GetBestSize().y;
    FlowToolBarRows(m_toolBar, OneRowWidth(m_toolBar));
    const wxSize minimum(NarrowestRowWidth(m_toolBar) + sides,
                         frame.y - client.y + std::max(0, narrowHeight - oneRowHeight) +
                         MIN_LOG_HEIGHT);
    SetMinSize(minimum);
    const int wide = OneRowWidth(m_toolBar) + sides;
    if ( frame.x < wide )
        SetSize(wide, frame.y);

    SetIcons(ResourceIcons("IDI_APPLICATION"));
}

void MyFrame::RestoreSettings()
{
    const KeptSettings kept = ReadKeptSettings(
        wxArrayString(m_formatCount, m_formats), static_cast<int>(m_sizeChoice->GetCount()));
    m_formatChoice->SetSelection(m_formatChoice->FindString(kept.format, true));
    m_sizeChoice->SetSelection(kept.sizeChoice);
    m_qualitySlider->SetValue(kept.quality);
    m_quality = kept.quality;
    m_outputFolder = kept.outputFolder;
    ShowOutputFolder();
    // The delete choice stays at "Don't delete input files", as it was made.
}

void MyFrame::KeepSettingsNow()
{
    KeptSettings settings;
    settings.format = m_formats[m_formatChoice->GetSelection()];
    settings.sizeChoice = m_sizeChoice->GetSelection();
    settings.quality = m_quality;
    settings.outputFolder = m_outputFolder;
    KeepSettings(settings);
}

void MyFrame::ShowPaused(bool paused)
{
    const wxString label = wxGetTranslation(paused ? CONTINUE_LABEL : PAUSE_LABEL);
    GetMenuBar()->SetLabel(ID_Pause, paused ? _("&Continue") : _("&Pause"));
    SetToolLabel(m_toolBar, ID_Pause, label);
    m_toolBar->SetToolShortHelp(ID_Pause, wxGetTranslation(paused ? CONTINUE_TIP : PAUSE_TIP));
    SetToolAccessibleName(m_toolBar, ID_Pause, label);
}

void MyFrame::OnQualitySlider(wxCommandEvent& WXUNUSED(event))
{
    m_quality = m_qualitySlider->GetValue();
    KeepSettingsNow();
}

void MyFrame::OnSettingChosen(wxCommandEvent& WXUNUSED(event))
{
    KeepSettingsNow();
}
