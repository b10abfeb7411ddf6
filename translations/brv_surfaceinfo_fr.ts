<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CInfoArea</name>
    <message>
        <source>the point %1, %2 lies outside the database&apos;s area %3</source>
        <translation>le point %1, %2 se trouve hors de la zone de la base de données %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the database&apos;s area %2</source>
        <translation>le rectangle %1 se trouve hors de la zone de la base de données %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the database&apos;s area %2</source>
        <translation>la trace %1 se trouve hors de la zone de la base de données %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the database&apos;s area %4</source>
        <translation>%1 des %2 km de la trace %3 se trouvent hors de la zone de la base de données %4</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside the area of every database: %3</source>
        <translation>le point %1, %2 se trouve hors des zones de toutes les bases de données : %3</translation>
    </message>
    <message>
        <source>the box %1 lies outside the area of every database: %2</source>
        <translation>le rectangle %1 se trouve hors des zones de toutes les bases de données : %2</translation>
    </message>
    <message>
        <source>the track %1 lies outside the area of every database: %2</source>
        <translation>la trace %1 se trouve hors des zones de toutes les bases de données : %2</translation>
    </message>
    <message>
        <source>%1 of %2 km of the track %3 lie outside the area of every database: %4</source>
        <translation>%1 des %2 km de la trace %3 se trouvent hors des zones de toutes les bases de données : %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a database file and its area</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; latitude comes first: --bbox %2 would meet it</source>
        <translation>%1 ; la latitude vient en premier : --bbox %2 la toucherait</translation>
    </message>
</context>
<context>
    <name>CInfoBatchJob</name>
    <message>
        <source>no track file in %1</source>
        <translation>aucun fichier de trace dans %1</translation>
    </message>
    <message>
        <source>tracks: %1, failed: %2</source>
        <translation>traces : %1, en échec : %2</translation>
    </message>
    <message>
        <source>%1 threads ran, not %2: each reads %3 database files, and the process may open too few files for more (ulimit -n)</source>
        <translation>%1 fils d&apos;exécution ont tourné, pas %2 : chacun lit %3 fichiers de base de données, et le processus peut ouvrir trop peu de fichiers pour davantage (ulimit -n)</translation>
    </message>
</context>
<context>
    <name>CInfoCheckJob</name>
    <message>
        <source>no surface database to check</source>
        <translation>ingen dekkedatabase å sjekke</translation>
    </message>
    <message>
        <source>%1: damaged (%2 problems found): %3</source>
        <translation>%1: skadet (%2 problemer funnet): %3</translation>
    </message>
    <message>
        <source>%1 and more</source>
        <translation>%1 og flere</translation>
    </message>
    <message>
        <source>%1: ok</source>
        <translation>%1: i orden</translation>
    </message>
</context>
<context>
    <name>CInfoTrack</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: not enough memory for the lines of the profile</source>
        <translation>%1 : mémoire insuffisante pour les lignes du profil</translation>
    </message>
</context>
<context>
    <name>COutputFiles</name>
    <message>
        <source>%1 is not a regular file; it is left as it is</source>
        <translation>%1 n&apos;est pas un fichier ordinaire ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2; its earlier contents are in %3</source>
        <translation>impossible de remettre %1 en place : %2 ; son contenu précédent est dans %3</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbSetTables</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>its chunks do not follow the order of their ways, so it cannot be read with other databases</source>
        <translation>ses tronçons ne suivent pas l&apos;ordre de leurs voies, elle ne peut donc pas être lue avec d&apos;autres bases</translation>
    </message>
    <message>
        <source>%1 and %2 differ in %3 of the ways both hold; %1 answers for them</source>
        <translation>%1 og %2 er ulike i %3 av veiene begge har; %1 svarer for dem</translation>
    </message>
</context>
<context>
    <name>CSurfaceInfo</name>
    <message>
        <source>metres</source>
        <translation>mètres</translation>
    </message>
    <message>
        <source>print the summary or the report along a track as one JSON object, or the answers at the point one per line</source>
        <translation>afficher le résumé ou le rapport le long d&apos;une trace en un seul objet JSON, ou les réponses au point une par ligne</translation>
    </message>
    <message>
        <source>draw the chunks into a PNG picture, with its world file (.pgw) beside it</source>
        <translation>dessiner les tronçons dans une image PNG, accompagnée de son fichier de géoréférencement (.pgw)</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>colour the picture by surface class or by way type (default: class)</source>
        <translation>colorer l&apos;image par classe de surface ou par type de chemin (par défaut : class)</translation>
    </message>
    <message>
        <source>width of the picture (default: 2000)</source>
        <translation>largeur de l&apos;image (par défaut : 2000)</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>area of the picture or export in degrees (default: the database&apos;s)</source>
        <translation>zone de l&apos;image ou de l&apos;export en degrés (par défaut : celle de la base de données)</translation>
    </message>
    <message>
        <source>minlat,minlon,maxlat,maxlon</source>
        <translation>minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>one GeoJSON feature per chunk or per OSM way (default: chunk)</source>
        <translation>une entité GeoJSON par tronçon ou par chemin OSM (par défaut : chunk)</translation>
    </message>
    <message>
        <source>spacing of the samples along the track in metres (default: 10)</source>
        <translation>espacement des échantillons le long de la trace, en mètres (par défaut : 10)</translation>
    </message>
    <message>
        <source>write one CSV row per sample along the track</source>
        <translation>écrire une ligne CSV par échantillon le long de la trace</translation>
    </message>
    <message>
        <source>draw the track over the database&apos;s chunks in the --png picture of a track</source>
        <translation>dessiner la trace par-dessus les tronçons de la base de données dans l&apos;image --png d&apos;une trace</translation>
    </message>
    <message>
        <source>Show what a Brelvik surface database holds: a summary, the surface the reader finds at a point, a picture of its ways or a GeoJSON export.</source>
        <translation>Montre le contenu d&apos;une base de données de surfaces Brelvik : un résumé, la surface que le lecteur trouve en un point, une image de ses chemins ou un export GeoJSON.</translation>
    </message>
    <message>
        <source>latitude of a point to look up, in degrees</source>
        <translation>latitude du point à rechercher, en degrés</translation>
    </message>
    <message>
        <source>longitude of that point, in degrees</source>
        <translation>longitude de ce point, en degrés</translation>
    </message>
    <message>
        <source>invalid latitude %1: give degrees from -90 to 90</source>
        <translation>latitude %1 non valide : indiquez des degrés de -90 à 90</translation>
    </message>
    <message>
        <source>invalid longitude %1: give degrees from -180 to 180</source>
        <translation>longitude %1 non valide : indiquez des degrés de -180 à 180</translation>
    </message>
    <message>
        <source>give --geojson or --geojsonseq, not both</source>
        <translation>indiquez --geojson ou --geojsonseq, pas les deux</translation>
    </message>
    <message>
        <source>invalid --per value %1: give chunk or way</source>
        <translation>valeur %1 de --per non valide : indiquez chunk ou way</translation>
    </message>
    <message>
        <source>--per needs --geojson or --geojsonseq</source>
        <translation>--per nécessite --geojson ou --geojsonseq</translation>
    </message>
    <message>
        <source>--radius needs a latitude and a longitude</source>
        <translation>--radius nécessite une latitude et une longitude</translation>
    </message>
    <message>
        <source>--json prints the summary or the answers at a point, not with --png or --geojson</source>
        <translation>--json affiche le résumé ou les réponses en un point, pas avec --png ni --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson take no latitude and longitude</source>
        <translation>--png et --geojson ne prennent ni latitude ni longitude</translation>
    </message>
    <message>
        <source>--by and --width need --png</source>
        <translation>--by et --width nécessitent --png</translation>
    </message>
    <message>
        <source>--bbox needs --png or --geojson</source>
        <translation>--bbox nécessite --png ou --geojson</translation>
    </message>
    <message>
        <source>--png and --geojson need a file name</source>
        <translation>--png et --geojson nécessitent un nom de fichier</translation>
    </message>
    <message>
        <source>invalid --by value %1: give class or waytype</source>
        <translation>valeur %1 de --by non valide : indiquez class ou waytype</translation>
    </message>
    <message>
        <source>invalid width %1: give pixels from %2 to %3</source>
        <translation>largeur %1 non valide : indiquez des pixels de %2 à %3</translation>
    </message>
    <message>
        <source>invalid box %1: give minlat,minlon,maxlat,maxlon in degrees</source>
        <translation>rectangle %1 non valide : indiquez minlat,minlon,maxlat,maxlon en degrés</translation>
    </message>
    <message>
        <source>invalid box %1: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>rectangle %1 non valide : les latitudes vont de -90 à 90, les longitudes de -180 à 180</translation>
    </message>
    <message>
        <source>%1 is the database itself</source>
        <translation>%1 est la base de données elle-même</translation>
    </message>
    <message>
        <source>%1 would be written twice</source>
        <translation>%1 serait écrit deux fois</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>cell</source>
        <translation>cellule</translation>
    </message>
    <message>
        <source>nearest within %1 m</source>
        <translation>le plus proche dans un rayon de %1 m</translation>
    </message>
    <message>
        <source>lookup</source>
        <translation>recherche</translation>
    </message>
    <message>
        <source>label</source>
        <translation>revêtement</translation>
    </message>
    <message>
        <source>class</source>
        <translation>classe</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>type de chemin</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>%1, OpenStreetMap data of %2</source>
        <translation>%1, données OpenStreetMap du %2</translation>
    </message>
    <message>
        <source>%1: %2 x %3 pixels, %4 chunks</source>
        <translation>%1 : %2 x %3 pixels, %4 tronçons</translation>
    </message>
    <message>
        <source>%1: %2 features</source>
        <translation>%1 : %2 entités</translation>
    </message>
    <message>
        <source>--step, --csv and --map need --track</source>
        <translation>--step, --csv et --map nécessitent --track</translation>
    </message>
    <message>
        <source>--track takes no latitude and longitude</source>
        <translation>--track ne prend ni latitude ni longitude</translation>
    </message>
    <message>
        <source>--track and --csv need a file name</source>
        <translation>--track et --csv nécessitent un nom de fichier</translation>
    </message>
    <message>
        <source>--map needs --png</source>
        <translation>--map nécessite --png</translation>
    </message>
    <message>
        <source>%1 is the track itself</source>
        <translation>%1 est la trace elle-même</translation>
    </message>
    <message>
        <source>report the surface along a track (%1)</source>
        <translation>indiquer la surface le long d&apos;une trace (%1)</translation>
    </message>
    <message>
        <source>surface database (.surface.sqlite) or a folder of them; several are read as one</source>
        <translation>base de données de surfaces (.surface.sqlite) ou un dossier de telles bases ; plusieurs sont lues comme une seule</translation>
    </message>
    <message>
        <source>no surface database given</source>
        <translation>aucune base de données de surfaces indiquée</translation>
    </message>
    <message>
        <source>a lone coordinate %1: give a latitude and a longitude</source>
        <translation>une coordonnée seule %1 : indiquez une latitude et une longitude</translation>
    </message>
    <message>
        <source>%1 after the databases: give a latitude and a longitude, or nothing</source>
        <translation>%1 après les bases : indiquez une latitude et une longitude, ou rien</translation>
    </message>
    <message>
        <source>export the chunks as GeoJSON, or with --track the profile as lines</source>
        <translation>exporter les tronçons en GeoJSON, ou avec --track le profil en lignes</translation>
    </message>
    <message>
        <source>the same as --geojson, as a GeoJSON text sequence of one feature per record</source>
        <translation>comme --geojson, en séquence de textes GeoJSON d&apos;une entité par enregistrement</translation>
    </message>
    <message>
        <source>write the track back as GPX, one track segment per stretch of one answer</source>
        <translation>réécrire la trace en GPX, un segment de trace par portion d&apos;une même réponse</translation>
    </message>
    <message>
        <source>--gpx needs --track</source>
        <translation>--gpx nécessite --track</translation>
    </message>
    <message>
        <source>--per, --by and --bbox do not go with --track</source>
        <translation>--per, --by et --bbox ne vont pas avec --track</translation>
    </message>
    <message>
        <source>--gpx needs a file name</source>
        <translation>--gpx nécessite un nom de fichier</translation>
    </message>
    <message>
        <source>%1: %2 lines</source>
        <translation>%1 : %2 lignes</translation>
    </message>
    <message>
        <source>invalid --lookup value %1: give matched, cell or nearest</source>
        <translation>valeur %1 de --lookup non valide : indiquez matched, cell ou nearest</translation>
    </message>
    <message>
        <source>search radius in metres: of the nearest-way lookup at a point and along a track with --lookup cell or nearest (default: 25), of the matched lookup (default: 50)</source>
        <translation>rayon de recherche en mètres : du chemin le plus proche en un point et le long d&apos;une trace avec --lookup cell ou nearest (par défaut : 25), de la mise en correspondance avec les chemins (par défaut : 50)</translation>
    </message>
    <message>
        <source>answer the track by the ways it is matched to, or at each sample by the grid cell or the nearest way alone, as a map cursor does (default: matched)</source>
        <translation>répondre pour la trace par les chemins auxquels elle est mise en correspondance, ou à chaque échantillon par la cellule de la grille ou le seul chemin le plus proche, comme un curseur sur la carte (par défaut : matched)</translation>
    </message>
    <message>
        <source>--lookup, --travel and --gps-accuracy need --track</source>
        <translation>--lookup, --travel et --gps-accuracy nécessitent --track</translation>
    </message>
    <message>
        <source>--travel and --gps-accuracy go with the matched lookup only</source>
        <translation>--travel et --gps-accuracy ne vont qu&apos;avec la mise en correspondance avec les chemins (matched)</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)</source>
        <translation>trop peu de descripteurs de fichier : %1 peuvent être ouverts, une exécution en demande %2 (ulimit -n)</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>Impossible d&apos;écrire %1 : l’image n’a pas pu être encodée</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0, at most %2</source>
        <translation>rayon %1 non valide : indiquez des mètres supérieurs à 0, au plus %2</translation>
    </message>
    <message>
        <source>invalid --png file %1: the picture is a PNG, give a name that ends in .png</source>
        <translation>fichier --png %1 non valide : l’image est un PNG, indiquez un nom qui se termine par .png</translation>
    </message>
    <message>
        <source>invalid box %1: its south edge %2 does not lie south of its north edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rectangle %1 non valide : son bord sud %2 n’est pas au sud de son bord nord %3 ; indiquez minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid box %1: its west edge %2 does not lie west of its east edge %3; give minlat,minlon,maxlat,maxlon</source>
        <translation>rectangle %1 non valide : son bord ouest %2 n’est pas à l’ouest de son bord est %3 ; indiquez minlat,minlon,maxlat,maxlon</translation>
    </message>
    <message>
        <source>invalid step %1: give metres from %2 on</source>
        <translation>pas %1 non valide : indiquez des mètres à partir de %2</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres from %2 to %3</source>
        <translation>précision GPS %1 non valide : indiquez des mètres de %2 à %3</translation>
    </message>
    <message>
        <source>database</source>
        <comment>an argument&apos;s name</comment>
        <translation>base</translation>
    </message>
    <message>
        <source>lat</source>
        <comment>an argument&apos;s name</comment>
        <translation>lat</translation>
    </message>
    <message>
        <source>lon</source>
        <comment>an argument&apos;s name</comment>
        <translation>lon</translation>
    </message>
    <message>
        <source>invalid --travel value %1: give auto, any, car, bike or foot</source>
        <translation>valeur %1 de --travel non valide : indiquez auto, any, car, bike ou foot</translation>
    </message>
    <message>
        <source>the ways a matched track may follow: chosen by the track&apos;s speed, every way, or those open to cars, bikes or walkers (default: auto; a track without times uses every way)</source>
        <translation>les chemins qu&apos;une trace mise en correspondance peut suivre : choisis d&apos;après la vitesse de la trace, tous, ou ceux ouverts aux voitures, aux vélos ou aux piétons (par défaut : auto ; une trace sans heures utilise tous les chemins)</translation>
    </message>
    <message>
        <source>auto|metres</source>
        <translation>auto|mètres</translation>
    </message>
    <message>
        <source>how far the track&apos;s points stray from the way in metres, for the matched lookup (default: auto, estimated from the track)</source>
        <translation>de combien les points de la trace s&apos;écartent du chemin, en mètres, pour la mise en correspondance (par défaut : auto, estimé d&apos;après la trace)</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>avertissement : </translation>
    </message>
    <message>
        <source>invalid --jobs value %1: give threads from 1 to %2</source>
        <translation>valeur de --jobs %1 invalide : indiquez de 1 à %2 fils d&apos;exécution</translation>
    </message>
    <message>
        <source>path</source>
        <translation>chemin</translation>
    </message>
    <message>
        <source>report the surface along every track of these files and folders, one row each; the paths run to the next option</source>
        <translation>indiquer le revêtement le long de chaque trace de ces fichiers et dossiers, une ligne par trace ; les chemins vont jusqu&apos;à l&apos;option suivante</translation>
    </message>
    <message>
        <source>read the track files of the folders&apos; subfolders too</source>
        <translation>lire aussi les fichiers de trace des sous-dossiers</translation>
    </message>
    <message>
        <source>threads</source>
        <translation>fils</translation>
    </message>
    <message>
        <source>profile the tracks on this many threads (default: the cores available)</source>
        <translation>profiler les traces sur autant de fils d&apos;exécution (par défaut : les cœurs disponibles)</translation>
    </message>
    <message>
        <source>no progress line while the tracks are profiled</source>
        <translation>pas de ligne de progression pendant le profilage des traces</translation>
    </message>
    <message>
        <source>give --track or --tracks, not both</source>
        <translation>indiquez --track ou --tracks, pas les deux</translation>
    </message>
    <message>
        <source>--png, --gpx, --map, --per, --by and --bbox do not go with --tracks</source>
        <translation>--png, --gpx, --map, --per, --by et --bbox ne vont pas avec --tracks</translation>
    </message>
    <message>
        <source>--tracks takes no latitude and longitude</source>
        <translation>--tracks ne prend ni latitude ni longitude</translation>
    </message>
    <message>
        <source>--recursive, --jobs and --quiet need --tracks</source>
        <translation>--recursive, --jobs et --quiet demandent --tracks</translation>
    </message>
    <message>
        <source>--tracks needs the names of files or folders</source>
        <translation>--tracks demande des noms de fichiers ou de dossiers</translation>
    </message>
    <message>
        <source>read every page of the databases with SQLite&apos;s checks of the file and of its index, and say what is damaged</source>
        <translation>lese hver side av databasene med SQLites sjekker av filen og indeksen, og si hva som er skadet</translation>
    </message>
    <message>
        <source>--check goes alone</source>
        <translation>--check står alene</translation>
    </message>
</context>
<context>
    <name>CSurfaceMap</name>
    <message>
        <source>Data © OpenStreetMap contributors</source>
        <translation>Données © contributeurs d&apos;OpenStreetMap</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>mémoire insuffisante pour une image de %1 x %2 pixels</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>l&apos;image ferait %1 x %2 pixels ; un côté peut en avoir au plus %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe de surface</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>type de chemin</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfileChart</name>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>the picture would be %1 x %2 pixels; a side may have at most %3</source>
        <translation>l&apos;image ferait %1 x %2 pixels ; un côté peut en avoir au plus %3</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe de surface</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>type de chemin</translation>
    </message>
    <message>
        <source>not enough memory for a picture of %1 x %2 pixels</source>
        <translation>mémoire insuffisante pour une image de %1 x %2 pixels</translation>
    </message>
    <message>
        <source>%1, %2 km</source>
        <translation>%1, %2 km</translation>
    </message>
    <message>
        <source> km</source>
        <translation> km</translation>
    </message>
</context>
<context>
    <name>CSurfaceSummary</name>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>region</source>
        <translation>région</translation>
    </message>
    <message>
        <source>source</source>
        <translation>source</translation>
    </message>
    <message>
        <source>OSM timestamp</source>
        <translation>horodatage OSM</translation>
    </message>
    <message>
        <source>built</source>
        <translation>construite</translation>
    </message>
    <message>
        <source>area</source>
        <translation>zone</translation>
    </message>
    <message>
        <source>chunks</source>
        <translation>tronçons</translation>
    </message>
    <message>
        <source>ways</source>
        <translation>chemins</translation>
    </message>
    <message>
        <source>tag combinations</source>
        <translation>combinaisons d&apos;attributs</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>length (km)</source>
        <translation>longueur (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>part</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe de surface</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>type de chemin</translation>
    </message>
    <message>
        <source>databases</source>
        <translation>bases de données</translation>
    </message>
    <message>
        <source>database</source>
        <translation>base de données</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackLayer</name>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackReport</name>
    <message>
        <source>length (km)</source>
        <translation>longueur (km)</translation>
    </message>
    <message>
        <source>share</source>
        <translation>part</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>track</source>
        <translation>trace</translation>
    </message>
    <message>
        <source>length</source>
        <translation>longueur</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>échantillons</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; nearest way within %3 m</source>
        <translation>%1, tous les %2 m au plus ; chemin le plus proche dans un rayon de %3 m</translation>
    </message>
    <message>
        <source>surface class</source>
        <translation>classe de surface</translation>
    </message>
    <message>
        <source>way type</source>
        <translation>type de chemin</translation>
    </message>
    <message>
        <source>label</source>
        <translation>revêtement</translation>
    </message>
    <message>
        <source>from (km)</source>
        <translation>de (km)</translation>
    </message>
    <message>
        <source>to (km)</source>
        <translation>à (km)</translation>
    </message>
    <message>
        <source>not paved</source>
        <translation>non revêtu</translation>
    </message>
    <message>
        <source>not paved: none</source>
        <translation>non revêtu : aucun</translation>
    </message>
    <message>
        <source>... and %1 more stretches that are not paved</source>
        <translation>... et %1 autres portions non revêtues</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; the nearest way alone, within %3 m</source>
        <translation>%1, tous les %2 m au plus ; le seul chemin le plus proche, dans un rayon de %3 m</translation>
    </message>
    <message>
        <source>%1, every %2 m at most; matched to the ways (travel: %3, GPS accuracy %4, radius %5 m)</source>
        <translation>%1, tous les %2 m au plus ; mis en correspondance avec les chemins (déplacement : %3, précision GPS %4, rayon %5 m)</translation>
    </message>
    <message>
        <source>%1, as the track has no times</source>
        <translation>%1, car la trace n&apos;a pas d&apos;heures</translation>
    </message>
    <message>
        <source>%1, from a median speed of %2 m/s</source>
        <translation>%1, d&apos;après une vitesse médiane de %2 m/s</translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 m, estimated from the track</source>
        <translation>%1 m, estimé d&apos;après la trace</translation>
    </message>
    <message>
        <source>break</source>
        <translation>coupure</translation>
    </message>
    <message>
        <source>%1 to %2 km: %3; answered by the nearest way within %4 m</source>
        <translation>%1 à %2 km : %3 ; réponse du chemin le plus proche dans un rayon de %4 m</translation>
    </message>
</context>
<context>
    <name>CSurfaceTrackRun</name>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1 : %2 octets</translation>
    </message>
    <message>
        <source>Failed to write %1: the picture could not be encoded</source>
        <translation>Impossible d&apos;écrire %1 : l’image n’a pas pu être encodée</translation>
    </message>
</context>
<context>
    <name>CTrackBatch</name>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>impossible de lancer un fil d&apos;exécution : %1</translation>
    </message>
</context>
<context>
    <name>CTrackBatchProgress</name>
    <message>
        <source>%1 of %2 tracks, %3 failed, %4 tracks/s, %5 left</source>
        <translation>%1 sur %2 traces, %3 en échec, %4 traces/s, reste %5</translation>
    </message>
</context>
<context>
    <name>CTrackBatchTable</name>
    <message>
        <source>lookup</source>
        <translation>recherche</translation>
    </message>
    <message>
        <source>travel</source>
        <translation>déplacement</translation>
    </message>
    <message>
        <source>GPS accuracy (m)</source>
        <translation>précision GPS (m)</translation>
    </message>
    <message>
        <source>total of %1 read</source>
        <translation>total de %1 lues</translation>
    </message>
    <message>
        <source>not read: %1</source>
        <translation>non lues : %1</translation>
    </message>
</context>
</TS>
