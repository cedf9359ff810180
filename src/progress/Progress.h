#pragma once

class TfrmMain;

// Opens the progress window for the form's scheme, or refreshes and raises the one already open.
void ShowProgress(TfrmMain &form);
