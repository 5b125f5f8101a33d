#pragma once
// The free-coin video values in force and the player's age in days (chelue: strategy). Set by
// the strategy holder when a configuration is accepted; read by the free-coin offers and the ad
// policy.
namespace lantern {

class chelue {
 public:
  // The pay-user profile applies.
  static inline bool usertype = false;
  // Free-coin videos allowed, the rest after one (minutes) and the coins one pays.
  static inline int freenumb = 12;
  static inline int freetime = 60;
  static inline int freecoin = 20;

  // Whole days from "FirstInstallationDate" to today; 0 on the install day, and 0 (logged once)
  // when the date is missing or not a date.
  static int dayanz();

  static void reset() {
    usertype = false;
    freenumb = 12;
    freetime = 60;
    freecoin = 20;
  }
};

}  // namespace lantern
