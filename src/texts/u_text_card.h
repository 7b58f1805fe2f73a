#pragma once
// The card task's message texts (English in every language until translated).

#include "texts/u_text.h"

extern const char* const Successfully_saved[NUMBER_OF_LANGUAGES];
extern const char* const Failure_saving[NUMBER_OF_LANGUAGES];
extern const char* const Saving[NUMBER_OF_LANGUAGES];
extern const char* const No_card_found[NUMBER_OF_LANGUAGES];
extern const char* const No_card_found_BT_transfer[NUMBER_OF_LANGUAGES];
extern const char* const Deleting[NUMBER_OF_LANGUAGES];
extern const char* const Deleting_all_images[NUMBER_OF_LANGUAGES];
extern const char* const Deleting_all_recordings[NUMBER_OF_LANGUAGES];
extern const char* const Successfully_deleted[NUMBER_OF_LANGUAGES];
extern const char* const Deleted_all_images[NUMBER_OF_LANGUAGES];
extern const char* const Deleted_all_recordings[NUMBER_OF_LANGUAGES];
extern const char* const No_Zadavezor[NUMBER_OF_LANGUAGES];
extern const char* const Acquiring[NUMBER_OF_LANGUAGES];
extern const char* const MMC_Card_Full[NUMBER_OF_LANGUAGES];
extern const char* const MMC_Create_Error[NUMBER_OF_LANGUAGES];
extern const char* const MMC_Create_Error_BT_transfer[NUMBER_OF_LANGUAGES];
extern const char* const MMC_Write_Error[NUMBER_OF_LANGUAGES];
extern const char* const MMC_File_Too_Big[NUMBER_OF_LANGUAGES];
extern const char* const Importing_Not_Allowed_While_Navigating[NUMBER_OF_LANGUAGES];
extern const char* const Japanese_CD_Zadavezor[NUMBER_OF_LANGUAGES];
