// What the HUD's inspectors and confirmations call on it: selection, highlights and firing.
#pragma once

class ENTBASE;
class MenuGameRunning;

// HUD_KIND_PATRON ("Rube1"), HUD_KIND_EMPLOYEE ("Carny"), HUD_KIND_ATTRACTION ("AttrBase" of
// "attrType" below 6), HUD_KIND_OTHER for anything else (null, a gone entity, the bigger
// attractions); names without regard to case.
int HudEntityKind(ENTBASE* entity);
// The highlight flag of a patron, an employee or an inspectable attraction; HUD_KIND_OTHER is
// ignored.
void HudSetHighlight(ENTBASE* entity, bool on);
// Selects the entity for inspection: null closes the inspectors and drops the selection (false);
// HUD_KIND_OTHER or a gone entity changes nothing (false); else it is selected, highlighted and
// given to the inspector of its kind, the other two given null (true).
bool HudSelect(MenuGameRunning* hud, ENTBASE* entity);
// The firing confirmation's answer: destroys the employee and what hangs below it, takes the
// carny's severance from the cash (never below 0), drops the selection and closes the
// inspectors. 1, or 0 for null or a gone employee.
int HudFireEmployee(MenuGameRunning* hud, ENTBASE* employee);
