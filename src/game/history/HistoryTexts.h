#pragma once

#include <array>
#include <string>

namespace vq {

// The story of Orvando "Brukko" Vescarro, as the history pages tell it.

// Page 1's main text is built at every load from these five pieces; the fourth is the empty
// line.
inline constexpr std::array<const char*, 5> kPageOnePieces = {
    "Born: October 3, 1892, in Varrow Bay",
    "Died: November 14, 1953, at Tamsin Hollow",
    "Commonly known as Orvando \"Brukko\" Vescarro",
    "",
    "Orvando Vescarro grew up poor on the waterfront of Varrow Bay and became the city's most "
    "feared bootlegger once Prohibition began. His fast motor launches met the liquor ships lying "
    "off Pellucid Key, and his money ran roadhouses, card rooms and gambling barges. Rivals who "
    "crossed him were found in the harbor, yet no witness would ever speak against him in court. "
    "It was arithmetic, not gunfire, that ended his rule: in 1934 a federal jury convicted him of "
    "failing to pay income tax on a fortune he never declared, and he was sent to prison for "
    "fourteen years at the age of forty-one.",
};

// Page 2: his youth, his first gangs, and how he came by his nickname.
inline constexpr const char* kYouthText =
    "Vescarro's father, a harbor pilot, drowned in a winter gale when the boy was six, and he was "
    "raised by his grandmother, who sold smoked eels from a cart on Kettle Street. He left the "
    "parish school at eleven to sell newspapers and sweep out sailors' taverns. At thirteen he was "
    "apprenticed to Teodor Halvik, an old locksmith from across the sea, and learned that no lock "
    "in Varrow Bay could keep him out. The Tallow Street Lads soon put that skill to work on "
    "warehouse doors, and by nineteen he was opening safes for the smuggler Cornelius Drabble. Old "
    "Halvik, who had caught him at it, called him \"Brukko\", a word from his home village for a "
    "boy who breaks whatever he is given, and the name followed him from the safes to the rackets.";

// Page 3, left: the federal case over his unpaid taxes.
inline constexpr const char* kTrialText =
    "Since no witness dared speak against him, a handful of Treasury clerks built the case from "
    "paper. For two years they combed the savings banks along the coast and found cashier's checks "
    "bought under a dozen false names, then traced them to a warehouse lease signed in his own "
    "hand. In the spring of 1934 a federal jury in Varrow Bay convicted Vescarro of failing to pay "
    "income tax for the years 1927 to 1932. The judge gave him fourteen years in prison, a heavy "
    "fine and every cent of the back taxes.";

// Page 3, right: his imprisonment and his decline in prison.
inline constexpr const char* kPrisonText =
    "Vescarro expected his money to buy him comfort, but he was sent to the federal penitentiary "
    "at Cinder Ridge, a walled prison in the dry hill country far from the sea, whose warden, a "
    "former cavalry officer, had no use for gangsters. When a guard was caught carrying his "
    "letters out, Vescarro lost his privileges and was put to work in the stone quarry below the "
    "prison walls, breaking rock under the sun with the other long-term men. The dust of the "
    "quarry settled in his lungs, and by 1938 he coughed through the nights and could barely climb "
    "the stairs to his tier. Back in Varrow Bay his lieutenants divided his boats and his "
    "roadhouses among themselves, though with Prohibition repealed little of his liquor trade "
    "was left worth fighting over. His letters went unanswered, his visitors grew fewer each year, "
    "and the man who had once ruled a city spent his days in the prison hospital, wheezing and "
    "alone.";

// Page 4, top: his illness, his release and his retirement.
inline constexpr const char* kRetirementText =
    "In 1944 the prison doctors reported that the quarry dust had ruined his lungs, and after ten "
    "years behind bars the parole board let him go home to die. He did not die. He went to live "
    "with his younger sister Agnella and her husband on their apple orchard at Tamsin Hollow, in "
    "the hills above Varrow Bay, and spent his remaining years among the trees, never again "
    "touching the rackets.";

// Page 4, bottom: his last days, his death and his burial.
inline constexpr const char* kLastDaysText =
    "In his last years Vescarro seldom left the orchard. He sat on the porch wrapped in blankets "
    "even in summer, telling his sister's children tall stories about the old days on the bay. In "
    "the autumn of 1953 his heart, worn out by years of fighting for breath, began to fail, and on "
    "the night of November 14 he died in his sleep, aged sixty-one. He was buried in the small "
    "churchyard at Tamsin Hollow under a plain stone that bears only his name. Fewer than twenty "
    "mourners came, and not one of his old partners was among them.";

// Page 1's main text: the pieces joined by CR LF, the empty line making a blank line.
std::string pageOneText();

}  // namespace vq
