;;; A rule-heavy workload for comparing builds of the script engine: reachability over a
;;; layered graph (joins that grow with every new fact) and a sieve that retracts the
;;; multiples of each number (a join of every pair of numbers). The counts it prints are
;;; the same in every build.

(defglobal ?*layers* = 36 ?*width* = 4 ?*sieve* = 2400)

(deftemplate edge (slot from) (slot to))
(deftemplate reach (slot from) (slot to))
(deftemplate number (slot value))

(defrule build-graph
   (initial-fact)
   =>
   (loop-for-count (?layer 1 (- ?*layers* 1)) do
      (loop-for-count (?i 1 ?*width*) do
         (bind ?from (+ (* ?layer ?*width*) ?i))
         (assert (edge (from ?from) (to (+ ?from ?*width*))))
         (if (= 0 (mod (+ ?layer ?i) 3))
            then (assert (edge (from ?from) (to (+ ?from ?*width* 1))))))))

(defrule reach-by-edge
   (edge (from ?x) (to ?y))
   =>
   (assert (reach (from ?x) (to ?y))))

(defrule reach-further
   (reach (from ?x) (to ?y))
   (edge (from ?y) (to ?z))
   =>
   (assert (reach (from ?x) (to ?z))))

(defrule fill-sieve
   (initial-fact)
   =>
   (loop-for-count (?n 2 ?*sieve*) do (assert (number (value ?n)))))

(defrule strike-multiple
   (declare (salience -10))
   (number (value ?p))
   ?m <- (number (value ?n&:(> ?n ?p)&:(= 0 (mod ?n ?p))))
   =>
   (retract ?m))

(defrule report
   (declare (salience -100))
   =>
   (bind ?reach (length$ (find-all-facts ((?f reach)) TRUE)))
   (bind ?primes (length$ (find-all-facts ((?f number)) TRUE)))
   (printout t "reach " ?reach " primes " ?primes crlf))
