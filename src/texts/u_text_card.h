/*
 * Gives callers the names of the card messages, each an array of text pointers to be indexed by a
 * language number from 0 to NUMBER_OF_LANGUAGES - 1. A plain array does no range check, so the
 * index has to be valid before the lookup. The file that defines the arrays needs these
 * declarations in view, because a const array at namespace scope is otherwise private to its own
 * source file.
 */
#pragma once
// The card task's message texts (English in every language until translated).

#include "texts/u_text.h"

extern const char* const Successfully_saved[NUMBER_OF_LANGUAGES];
extern const char* const Failure_saving[NUMBER_OF_LANGUAGES];
extern const char* const Saving[NUMBER_OF_LANGUAGES];
extern const char* const No_card_found[NUMBER_OF_LANGUAGES];
// The _BT_transfer texts are arrays of their own beside No_card_found and MMC_Create_Error.
// Rewording one leaves its twin as it was, and the caller chooses which to show.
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
// Software update from a card or the download folder; each "#.###" takes a version.
extern const char* const Update_Invalid[NUMBER_OF_LANGUAGES];
extern const char* const Flash_no_update[NUMBER_OF_LANGUAGES];
extern const char* const flash_update_long1[NUMBER_OF_LANGUAGES];
extern const char* const Abort_Flash_Downgrade[NUMBER_OF_LANGUAGES];
extern const char* const Abort_Flash_Update[NUMBER_OF_LANGUAGES];
extern const char* const Updating_Flash[NUMBER_OF_LANGUAGES];
extern const char* const Update_Complete[NUMBER_OF_LANGUAGES];
extern const char* const Update_Failure[NUMBER_OF_LANGUAGES];
// The PC link screen.
extern const char* const PC_Connect[NUMBER_OF_LANGUAGES];
extern const char* const Software_Downloading[NUMBER_OF_LANGUAGES];
