#pragma once

class TKXDesigner;

// Objects written with the object-list writer into label LabelNo's file of
// Designer's page, which then shows its current label and master layer as
// their files hold them.
void WriteLabelFile(TKXDesigner& Designer, int LabelNo, int Objects);
