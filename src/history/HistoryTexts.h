#pragma once

#include <array>
#include <string>

namespace vq {

// The story of Orvando "Brukko" Vescarro, as the history pages tell it.

// Page 1's main text is built at every load from these five pieces; the fourth is the empty
// line.
inline constexpr std::array<const char*, 5> kPageOnePieces = {
    "Born: January 17, 1896, in Varrow Bay",
    "Died: February 2, 1949, on Pellucid Key",
    "Commonly known as Orvando \"Brukko\" Vescarro",
    "",
    "Orvando Vescarro rose from the docks of Varrow Bay to rule its underworld during "
    "Prohibition. His organization ran breweries, speakeasies and gambling halls, and his "
    "smuggling boats kept half the coast supplied with liquor. Rivals who stood in his way "
    "tended to disappear, yet no jury ever convicted him of a violent crime. Federal agents "
    "finally brought him down with ledgers instead of guns: in 1931 he was found guilty of "
    "evading income tax on his enormous, unreported earnings and sentenced to eleven years in "
    "federal prison, which ended his reign at the age of thirty-five.",
};

// Page 2: his youth, his first gangs, and how he came by his nickname.
inline constexpr const char* kYouthText =
    "Vescarro was the fourth of nine children of a ship's caulker and a seamstress, and he grew "
    "up in the crowded tenements behind the Varrow Bay waterfront. He left school at fourteen "
    "after striking a teacher, and worked as a coal heaver and a deckhand on the harbor ferries. "
    "As a teenager he ran errands for the Saltmarsh Boys, a street gang that stole cargo from "
    "the piers, and soon joined the Harbor Row outfit of the racketeer Silas Crane. In a "
    "dockside brawl he broke a rival's jaw with a single blow, and the stevedores began to call "
    "him \"Brukko\", the breaker. The name stayed with him for the rest of his life.";

// Page 3, left: the federal case over his unpaid taxes.
inline constexpr const char* kTrialText =
    "Because no witness would testify against him, a small team of Treasury accountants built "
    "the case from his spending instead. They traced his cars, his racehorses and his hotel "
    "suites, and found a bookkeeper who had kept his ledgers. In 1931 a federal jury in Varrow "
    "Bay convicted Vescarro of evading income tax for the years 1925 to 1929. The judge "
    "sentenced him to eleven years in prison, heavy fines and the back taxes.";

// Page 3, right: his imprisonment and his decline in prison.
inline constexpr const char* kPrisonText =
    "Vescarro began his sentence in the Varrow Bay county jail, where bribed guards let him "
    "keep a carpeted cell, a radio and visitors at all hours. When the newspapers exposed "
    "these comforts he was sent to the federal penitentiary at Greyhollow, a fortress of grey "
    "stone on a cold northern river, where his money bought him nothing. There he was a number "
    "like any other man. He stitched mailbags in the prison workshop, was beaten by inmates "
    "who wanted to make a name for themselves, and spent long weeks in the infirmary. Cut off "
    "from his business, he watched his organization fall apart as Prohibition ended and "
    "younger men took over the rackets. By 1938 the prison doctors noted that he often forgot "
    "where he was.";

// Page 4, top: his illness, his release and his retirement.
inline constexpr const char* kRetirementText =
    "By 1939 a wasting illness had taken hold of him. Prison doctors moved him to a hospital "
    "ward, and after eight years behind bars he was released early on account of his health. "
    "He retired with his wife Marisol to a quiet estate on Pellucid Key, far from the city he "
    "had once ruled, and never returned to the rackets.";

// Page 4, bottom: his last days, his death and his burial.
inline constexpr const char* kLastDaysText =
    "In his last years Vescarro was a frail and confused man who spent his days fishing from "
    "the pier of his estate and talking to old friends who were no longer there. Early in 1949 "
    "he suffered a stroke, followed by pneumonia, and he died on February 2 with his family "
    "around him, aged fifty-three. He was buried in the family plot at Saint Ansel's Cemetery "
    "in Varrow Bay. Hundreds of onlookers lined the streets to watch the funeral cars pass, "
    "curious to see the last of the man they had called Brukko.";

// Page 1's main text: the pieces joined by CR LF, the empty line making a blank line.
std::string pageOneText();

}  // namespace vq
