<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>Form1</name>
    <message>
        <source>number of the upper panel</source>
        <translation>αριθμός της επάνω ενότητας</translation>
    </message>
    <message>
        <source>panel 1, degrees, minutes and seconds to decimal degrees</source>
        <translation>ενότητα 1, από μοίρες, πρώτα και δεύτερα λεπτά σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>clear the longitude row</source>
        <translation>καθαρισμός της γραμμής γεωγραφικού μήκους</translation>
    </message>
    <message>
        <source>empties the degrees, minutes, seconds and fraction of a second of the longitude to convert</source>
        <translation>αδειάζει τις μοίρες, τα πρώτα λεπτά, τα δεύτερα λεπτά και το κλάσμα δευτερολέπτου του γεωγραφικού μήκους προς μετατροπή</translation>
    </message>
    <message>
        <source>longitude, degrees</source>
        <translation>γεωγραφικό μήκος, μοίρες</translation>
    </message>
    <message>
        <source>degrees of the longitude to convert, 0 to 360</source>
        <translation>μοίρες του γεωγραφικού μήκους προς μετατροπή, από 0 έως 360</translation>
    </message>
    <message>
        <source>longitude, minutes</source>
        <translation>γεωγραφικό μήκος, πρώτα λεπτά</translation>
    </message>
    <message>
        <source>minutes of the longitude to convert, 0 to 59</source>
        <translation>πρώτα λεπτά του γεωγραφικού μήκους προς μετατροπή, από 0 έως 59</translation>
    </message>
    <message>
        <source>longitude, seconds</source>
        <translation>γεωγραφικό μήκος, δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>seconds of the longitude to convert, 0 to 59</source>
        <translation>δεύτερα λεπτά του γεωγραφικού μήκους προς μετατροπή, από 0 έως 59</translation>
    </message>
    <message>
        <source>longitude, fraction of a second</source>
        <translation>γεωγραφικό μήκος, κλάσμα δευτερολέπτου</translation>
    </message>
    <message>
        <source>fraction of a second of the longitude to convert, 0 to 1</source>
        <translation>κλάσμα δευτερολέπτου του γεωγραφικού μήκους προς μετατροπή, από 0 έως 1</translation>
    </message>
    <message>
        <source>clear the latitude row</source>
        <translation>καθαρισμός της γραμμής γεωγραφικού πλάτους</translation>
    </message>
    <message>
        <source>empties the degrees, minutes, seconds and fraction of a second of the latitude to convert</source>
        <translation>αδειάζει τις μοίρες, τα πρώτα λεπτά, τα δεύτερα λεπτά και το κλάσμα δευτερολέπτου του γεωγραφικού πλάτους προς μετατροπή</translation>
    </message>
    <message>
        <source>latitude, degrees</source>
        <translation>γεωγραφικό πλάτος, μοίρες</translation>
    </message>
    <message>
        <source>degrees of the latitude to convert, 0 to 360</source>
        <translation>μοίρες του γεωγραφικού πλάτους προς μετατροπή, από 0 έως 360</translation>
    </message>
    <message>
        <source>latitude, minutes</source>
        <translation>γεωγραφικό πλάτος, πρώτα λεπτά</translation>
    </message>
    <message>
        <source>minutes of the latitude to convert, 0 to 59</source>
        <translation>πρώτα λεπτά του γεωγραφικού πλάτους προς μετατροπή, από 0 έως 59</translation>
    </message>
    <message>
        <source>latitude, seconds</source>
        <translation>γεωγραφικό πλάτος, δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>seconds of the latitude to convert, 0 to 59</source>
        <translation>δεύτερα λεπτά του γεωγραφικού πλάτους προς μετατροπή, από 0 έως 59</translation>
    </message>
    <message>
        <source>latitude, fraction of a second</source>
        <translation>γεωγραφικό πλάτος, κλάσμα δευτερολέπτου</translation>
    </message>
    <message>
        <source>fraction of a second of the latitude to convert, 0 to 1</source>
        <translation>κλάσμα δευτερολέπτου του γεωγραφικού πλάτους προς μετατροπή, από 0 έως 1</translation>
    </message>
    <message>
        <source>clear the upper panel</source>
        <translation>καθαρισμός όλης της επάνω ενότητας</translation>
    </message>
    <message>
        <source>empties both rows to convert and both decimal degree results</source>
        <translation>αδειάζει και τις δύο γραμμές προς μετατροπή και τα δύο αποτελέσματα σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>convert to decimal degrees</source>
        <translation>μετατροπή 1, σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>converts the longitude and latitude in degrees, minutes and seconds into decimal degrees</source>
        <translation>μετατρέπει το γεωγραφικό μήκος και το γεωγραφικό πλάτος από μοίρες, πρώτα και δεύτερα λεπτά σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>GPS badge of the upper panel</source>
        <translation>σήμα GPS της επάνω ενότητας</translation>
    </message>
    <message>
        <source>decorative picture of the letters GPS</source>
        <translation>διακοσμητική εικόνα με τα γράμματα GPS</translation>
    </message>
    <message>
        <source>converted longitude, decimal degrees</source>
        <translation>αποτέλεσμα γεωγραφικού μήκους, δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>result, the longitude in decimal degrees</source>
        <translation>αποτέλεσμα: το γεωγραφικό μήκος σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>converted latitude, decimal degrees</source>
        <translation>αποτέλεσμα γεωγραφικού πλάτους, δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>result, the latitude in decimal degrees</source>
        <translation>αποτέλεσμα: το γεωγραφικό πλάτος σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>GPS badge of the lower panel</source>
        <translation>σήμα GPS της κάτω ενότητας</translation>
    </message>
    <message>
        <source>clear the decimal longitude</source>
        <translation>καθαρισμός του γεωγραφικού μήκους σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>empties the longitude in decimal degrees to convert</source>
        <translation>αδειάζει το γεωγραφικό μήκος σε δεκαδικές μοίρες προς μετατροπή</translation>
    </message>
    <message>
        <source>longitude, decimal degrees</source>
        <translation>γεωγραφικό μήκος, δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>longitude to convert, in decimal degrees, 0 to 360</source>
        <translation>γεωγραφικό μήκος προς μετατροπή, σε δεκαδικές μοίρες, από 0 έως 360</translation>
    </message>
    <message>
        <source>number of the lower panel</source>
        <translation>αριθμός της κάτω ενότητας</translation>
    </message>
    <message>
        <source>panel 2, decimal degrees to degrees, minutes and seconds</source>
        <translation>ενότητα 2, από δεκαδικές μοίρες σε μοίρες, πρώτα και δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>clear the decimal latitude</source>
        <translation>καθαρισμός του γεωγραφικού πλάτους σε δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>empties the latitude in decimal degrees to convert</source>
        <translation>αδειάζει το γεωγραφικό πλάτος σε δεκαδικές μοίρες προς μετατροπή</translation>
    </message>
    <message>
        <source>latitude, decimal degrees</source>
        <translation>γεωγραφικό πλάτος, δεκαδικές μοίρες</translation>
    </message>
    <message>
        <source>latitude to convert, in decimal degrees, 0 to 360</source>
        <translation>γεωγραφικό πλάτος προς μετατροπή, σε δεκαδικές μοίρες, από 0 έως 360</translation>
    </message>
    <message>
        <source>clear the lower panel</source>
        <translation>καθαρισμός όλης της κάτω ενότητας</translation>
    </message>
    <message>
        <source>empties both decimal degree inputs and both converted rows</source>
        <translation>αδειάζει και τα δύο πεδία δεκαδικών μοιρών και τις δύο γραμμές αποτελεσμάτων</translation>
    </message>
    <message>
        <source>convert to degrees, minutes and seconds</source>
        <translation>μετατροπή 2, σε μοίρες, πρώτα και δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>splits the longitude and latitude in decimal degrees into degrees, minutes, seconds and fraction of a second</source>
        <translation>χωρίζει το γεωγραφικό μήκος και το γεωγραφικό πλάτος από δεκαδικές μοίρες σε μοίρες, πρώτα λεπτά, δεύτερα λεπτά και κλάσμα δευτερολέπτου</translation>
    </message>
    <message>
        <source>converted longitude, degrees</source>
        <translation>αποτέλεσμα γεωγραφικού μήκους, μοίρες</translation>
    </message>
    <message>
        <source>result, whole degrees of the longitude</source>
        <translation>αποτέλεσμα: οι ακέραιες μοίρες του γεωγραφικού μήκους</translation>
    </message>
    <message>
        <source>converted longitude, minutes</source>
        <translation>αποτέλεσμα γεωγραφικού μήκους, πρώτα λεπτά</translation>
    </message>
    <message>
        <source>result, whole minutes of the longitude</source>
        <translation>αποτέλεσμα: τα ακέραια πρώτα λεπτά του γεωγραφικού μήκους</translation>
    </message>
    <message>
        <source>converted longitude, seconds</source>
        <translation>αποτέλεσμα γεωγραφικού μήκους, δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>result, whole seconds of the longitude</source>
        <translation>αποτέλεσμα: τα ακέραια δεύτερα λεπτά του γεωγραφικού μήκους</translation>
    </message>
    <message>
        <source>converted longitude, fraction of a second</source>
        <translation>αποτέλεσμα γεωγραφικού μήκους, κλάσμα δευτερολέπτου</translation>
    </message>
    <message>
        <source>result, fraction of a second of the longitude</source>
        <translation>αποτέλεσμα: το κλάσμα δευτερολέπτου του γεωγραφικού μήκους</translation>
    </message>
    <message>
        <source>converted latitude, degrees</source>
        <translation>αποτέλεσμα γεωγραφικού πλάτους, μοίρες</translation>
    </message>
    <message>
        <source>result, whole degrees of the latitude</source>
        <translation>αποτέλεσμα: οι ακέραιες μοίρες του γεωγραφικού πλάτους</translation>
    </message>
    <message>
        <source>converted latitude, minutes</source>
        <translation>αποτέλεσμα γεωγραφικού πλάτους, πρώτα λεπτά</translation>
    </message>
    <message>
        <source>result, whole minutes of the latitude</source>
        <translation>αποτέλεσμα: τα ακέραια πρώτα λεπτά του γεωγραφικού πλάτους</translation>
    </message>
    <message>
        <source>converted latitude, seconds</source>
        <translation>αποτέλεσμα γεωγραφικού πλάτους, δεύτερα λεπτά</translation>
    </message>
    <message>
        <source>result, whole seconds of the latitude</source>
        <translation>αποτέλεσμα: τα ακέραια δεύτερα λεπτά του γεωγραφικού πλάτους</translation>
    </message>
    <message>
        <source>converted latitude, fraction of a second</source>
        <translation>αποτέλεσμα γεωγραφικού πλάτους, κλάσμα δευτερολέπτου</translation>
    </message>
    <message>
        <source>result, fraction of a second of the latitude</source>
        <translation>αποτέλεσμα: το κλάσμα δευτερολέπτου του γεωγραφικού πλάτους</translation>
    </message>
    <message>
        <source>This browser runs no WebAssembly (it may be switched off), so the buttons cannot convert.</source>
        <translation>Αυτό το πρόγραμμα περιήγησης δεν εκτελεί WebAssembly (ίσως είναι απενεργοποιημένο), γι&apos; αυτό τα κουμπιά δεν μετατρέπουν.</translation>
    </message>
    <message>
        <source>The converter did not load, so the buttons cannot convert: reload the page.</source>
        <translation>Ο μετατροπέας δεν φορτώθηκε, γι&apos; αυτό τα κουμπιά δεν μετατρέπουν: φορτώστε ξανά τη σελίδα.</translation>
    </message>
</context>
</TS>
